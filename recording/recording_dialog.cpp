#include "recording/recording_dialog.h"

#include <commdlg.h>
#include <oleauto.h>
#include <windowsx.h>

#include <cstring>
#include <thread>

#include "device/label_brush.h"
#include "recording/avi_encoder_thread.h"
#include "recording/recorder_control.h"
#include "recording/recording_settings.h"
#include "recording/video_panel_layout.h"
#include "recording/video_panel_rules.h"
#include "resources/resource_ids.h"
#include "ui/message_box.h"
#include "ui/program_messages.h"
#include "ui/skin_painter.h"
#include "ui/window_layout.h"
#include "ui/window_thread.h"

using namespace zvp::recording;
using zvp::ui::MessageIcon;

namespace {

constexpr zvp::ui::CodedMessage kBadFrameRate{L"Error (AVI00031)",
                                              L"프레임 속도는 5~15 사이로 지정되어야 합니다.   ",
                                              MessageIcon::Exclamation};
constexpr zvp::ui::CodedMessage kCaptionTooLong{
    L"Error (AVI00001)", L"사용자 문구는 25자 이내로 작성해주셔야 합니다.   ",
    MessageIcon::Exclamation};
constexpr zvp::ui::CodedMessage kNoRoom{
    L"Error (AVI00002)", L"하드디스크에 저장 공간이 부족합니다.   ", MessageIcon::Exclamation};
constexpr zvp::ui::CodedMessage kNotNtfs{
    L"Infomation",
    L"사용자의 파일시스템이 FAT32 입니다. 한개 파일의 용량은 4 GB를 넘을 수 없습니다.    \n"
    L"(압축안함 : 최대 6분, 고화질 : 최대 12시간, 저화질 : 최대 40시간)",
    MessageIcon::Information};
constexpr zvp::ui::CodedMessage kSaved{L"Capture Process", L"저장이 완료되었습니다.  ",
                                       MessageIcon::Information};

using zvp::ui::kFrameStepDelayTimer;
using zvp::ui::kFrameStepRepeatTimer;
using zvp::ui::kLimitStepDelayTimer;
using zvp::ui::kLimitStepRepeatTimer;
using zvp::ui::kRecordClockTimer;
using zvp::ui::kRecordingEndedMessage;
using zvp::ui::kRecordingTimersMessage;
using zvp::ui::kRecordLimitTimer;

constexpr UINT kStepDelayMs = 700;
constexpr UINT kFrameRepeatMs = 200;
constexpr UINT kLimitRepeatMs = 20;
constexpr UINT kSkinPauseMs = 200;
constexpr int kCaptionCapacity = 50;  // bytes in the Korean code page
constexpr UINT kCaptionCodePage = 949;
constexpr std::uint32_t kLampOffAllowedMask = 12;

constexpr std::array<int, 4> kLabelControls{IDC_REC_FRAME_RATE, IDC_REC_LIMIT, IDC_REC_ESTIMATE,
                                            IDC_REC_CLOCK};

std::wstring Utf16(const std::string& utf8) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), length);
    return wide;
}

bool SaveFileDialog(HWND owner, std::wstring& path) {
    std::array<wchar_t, MAX_PATH> name{};
    wcscpy_s(name.data(), name.size(), L"sample");
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = L"AVI File(*.avi)\0*.avi\0";
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrDefExt = L"avi";
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_OVERWRITEPROMPT;
    if (!GetSaveFileNameW(&dialog)) {
        return false;
    }
    path = name.data();
    return true;
}

bool VolumeFreeBytes(const std::wstring& root, std::uint64_t& freeBytes) {
    ULARGE_INTEGER available{}, total{}, totalFree{};
    if (!GetDiskFreeSpaceExW(root.c_str(), &available, &total, &totalFree)) {
        return false;
    }
    freeBytes = totalFree.QuadPart;
    return true;
}

bool VolumeFileSystem(const std::wstring& root, std::wstring& name) {
    std::array<wchar_t, MAX_PATH + 1> fileSystem{};
    if (!GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr,
                               fileSystem.data(), static_cast<DWORD>(fileSystem.size()))) {
        return false;
    }
    name = fileSystem.data();
    return true;
}

}  // namespace

RecordingDialog::RecordingDialog(ViewerApp& app, Services services)
    : app_(app), services_(std::move(services)) {}

RecordingDialog::Services RecordingDialog::ProgramServices(ViewerApp& app) {
    Services services;
    services.chooseFile = SaveFileDialog;
    services.freeSpace = VolumeFreeBytes;
    services.fileSystem = VolumeFileSystem;
    services.stopEndedWhole = LastStopEndedWhole;
    services.toggleRecording = [&app] {
        if (app.recordingOn) {
            StopRecorder(app);
        } else {
            StartRecorder(app);
        }
    };
    return services;
}

HWND RecordingDialog::Create(HINSTANCE module, HWND owner) {
    module_ = module;
    return CreateModeless(module, IDD_RECORDING, owner);
}

void RecordingDialog::OnInitDialog() {
    app_.recordWindow = window();
    idle_ = true;
    SetWindowTextW(window(), L"Avi Generate");
    const PanelOrigin origin =
        VideoPanelOrigin(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    MoveWindow(window(), origin.x, origin.y, kPanelWidth, kPanelHeight, FALSE);
    zvp::ui::PlaceControls(window(), VideoPanelPlacements(), false);
    // The skin is switched after a short pause, as the other panels do, so
    // the language choice shows only once the window is laid out.
    Sleep(kSkinPauseMs);
    app_.compressionCode = kMpeg4HighQuality;
    app_.limitEnabled = 0;
    app_.limitMinutes = 60;
    app_.timeStampOn = 0;
    app_.captionOn = 0;
    app_.frameRate = 15;
    UpdateUI();
    SetDlgItemInt(window(), IDC_REC_FRAME_RATE, 15, TRUE);
    SetDlgItemInt(window(), IDC_REC_LIMIT, 60, TRUE);
    CheckRadioButton(window(), IDC_REC_NO_COMPRESSION, IDC_REC_MPEG4_LOW, IDC_REC_MPEG4_HIGH);
    UpdateSizeEstimate();

    zvp::ui::ScopedBitmap skin(static_cast<HBITMAP>(
        LoadImageW(module_, MAKEINTRESOURCEW(IDB_REC_SKIN_KOREAN), IMAGE_BITMAP, 0, 0, 0)));
    for (std::size_t i = 0; i < kLabelControls.size(); ++i) {
        labelBrushes_[i].reset(MakeLabelBrush(window(), kLabelControls[i], skin.get(), 0, 0));
    }
    greyBrush_.reset(CreateSolidBrush(RGB(0xEE, 0xEE, 0xEE)));
}

HBRUSH RecordingDialog::BrushFor(HWND control) {
    const int id = GetDlgCtrlID(control);
    for (std::size_t i = 0; i < kLabelControls.size(); ++i) {
        if (kLabelControls[i] == id && labelBrushes_[i]) {
            return labelBrushes_[i].get();
        }
    }
    return greyBrush_.get();
}

void RecordingDialog::UpdateSizeEstimate() {
    const SizeEstimate estimate =
        EstimateSize(app_.compressionCode, app_.frameRate, app_.limitMinutes);
    SetDlgItemTextW(window(), IDC_REC_ESTIMATE, Utf16(estimate.text).c_str());
    app_.estimatedSizeKB = estimate.storedKB;
}

void RecordingDialog::StepFrameRate(bool up) {
    const std::int32_t before = app_.frameRate;
    const std::int32_t after = zvp::recording::StepFrameRate(before, up);
    if (after == before) {
        return;
    }
    app_.frameRate = after;
    SetDlgItemInt(window(), IDC_REC_FRAME_RATE, static_cast<UINT>(after), TRUE);
    UpdateSizeEstimate();
}

void RecordingDialog::StepLimit(bool up) {
    const std::uint32_t before = app_.limitMinutes;
    const std::uint32_t after = StepLimitMinutes(before, up);
    if (after == before) {
        return;
    }
    app_.limitMinutes = after;
    SetDlgItemInt(window(), IDC_REC_LIMIT, after, TRUE);
    UpdateSizeEstimate();
}

void RecordingDialog::ChooseCompression(std::uint8_t code) {
    app_.compressionCode = code;
    app_.limitMinutes = LimitMinutesForCompression(code);
    SetDlgItemInt(window(), IDC_REC_LIMIT, app_.limitMinutes, TRUE);
    UpdateSizeEstimate();
}

void RecordingDialog::ApplyLimitBox() {
    const bool on = IsDlgButtonChecked(window(), IDC_REC_LIMIT_ON) == BST_CHECKED;
    app_.limitEnabled = on ? 1 : 0;
    UpdateUI();
}

void RecordingDialog::ApplyCaptionBox() {
    const bool on = IsDlgButtonChecked(window(), IDC_REC_CAPTION_ON) == BST_CHECKED;
    app_.captionOn = on ? 1 : 0;
    UpdateUI();
    if (on) {
        SetFocus(Item(IDC_REC_CAPTION));
    }
}

void RecordingDialog::OnLeftButtonDown(LPARAM lParam) {
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    switch (ClassifyPanelClick(x, y, idle_)) {
        case PanelClick::kMoveWindow:
            zvp::ui::DragByTopStrip(window(), lParam, kPanelDragStrip);
            break;
        case PanelClick::kToggleLimit:
            CheckDlgButton(window(), IDC_REC_LIMIT_ON,
                           app_.limitEnabled ? BST_UNCHECKED : BST_CHECKED);
            ApplyLimitBox();
            break;
        case PanelClick::kNoCompression:
            CheckRadioButton(window(), IDC_REC_NO_COMPRESSION, IDC_REC_MPEG4_LOW,
                             IDC_REC_NO_COMPRESSION);
            ChooseCompression(kNoCompression);
            break;
        case PanelClick::kHighQuality:
            CheckRadioButton(window(), IDC_REC_NO_COMPRESSION, IDC_REC_MPEG4_LOW,
                             IDC_REC_MPEG4_HIGH);
            ChooseCompression(kMpeg4HighQuality);
            break;
        case PanelClick::kLowQuality:
            CheckRadioButton(window(), IDC_REC_NO_COMPRESSION, IDC_REC_MPEG4_LOW,
                             IDC_REC_MPEG4_LOW);
            ChooseCompression(kMpeg4LowQuality);
            break;
        case PanelClick::kToggleTimeStamp:
            CheckDlgButton(window(), IDC_REC_TIME_STAMP,
                           app_.timeStampOn ? BST_UNCHECKED : BST_CHECKED);
            app_.timeStampOn = app_.timeStampOn ? 0 : 1;
            break;
        case PanelClick::kToggleCaption:
            CheckDlgButton(window(), IDC_REC_CAPTION_ON,
                           app_.captionOn ? BST_UNCHECKED : BST_CHECKED);
            ApplyCaptionBox();
            break;
        case PanelClick::kNone:
            break;
    }
}

void RecordingDialog::OnDrawItem(const DRAWITEMSTRUCT& item) {
    const int id = static_cast<int>(item.CtlID);
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const bool selectionChanged = (item.itemAction & ODA_SELECT) != 0;
    if (id == IDC_REC_RECORD) {
        zvp::ui::PaintSkinButton(module_, item, RecordButtonBitmaps(!idle_));
        return;
    }
    if (const zvp::ui::SkinBitmaps* skin = zvp::ui::FindSkinButton(VideoPanelButtons(), id)) {
        zvp::ui::PaintSkinButton(module_, item, *skin);
    }
    if (!selectionChanged) {
        return;
    }
    const bool frameButton = id == IDC_REC_FRAME_DOWN || id == IDC_REC_FRAME_UP;
    const bool limitButton = id == IDC_REC_LIMIT_DOWN || id == IDC_REC_LIMIT_UP;
    if (frameButton) {
        if (selected) {
            frameStep_ = id == IDC_REC_FRAME_DOWN ? 1 : 2;
            StepFrameRate(frameStep_ == 2);
            SetTimer(window(), kFrameStepDelayTimer, kStepDelayMs, nullptr);
        } else {
            frameStep_ = 0;
        }
        return;
    }
    if (limitButton) {
        if (selected) {
            limitStep_ = id == IDC_REC_LIMIT_DOWN ? 1 : 2;
            StepLimit(limitStep_ == 2);
            SetTimer(window(), kLimitStepDelayTimer, kStepDelayMs, nullptr);
        } else {
            limitStep_ = 0;
        }
        return;
    }
    const auto holds = VideoPanelHoldButtons();
    for (std::size_t i = 0; i < holds.size(); ++i) {
        if (holds[i].controlId != id) {
            continue;
        }
        const HoldOverlay overlay = holds[i].overlay;
        if (selected) {
            held_[i] = true;
            app_.QueueCommand(holds[i].pressCommand);
            if (overlay == HoldOverlay::kZoom) {
                app_.zoomShown = 1;
                app_.irisShown = 0;
                zvp::ui::StopWindowTimer(app_.controlPanelWindow, zvp::ui::kZoomReadingTimer);
            } else if (overlay == HoldOverlay::kIris) {
                app_.irisShown = 1;
                app_.zoomShown = 0;
                zvp::ui::StopWindowTimer(app_.controlPanelWindow, zvp::ui::kIrisReadingTimer);
            }
        } else if (held_[i]) {
            held_[i] = false;
            app_.QueueCommand(kStopMoveCommand);
            if (overlay == HoldOverlay::kZoom) {
                zvp::ui::StartWindowTimer(app_.controlPanelWindow, zvp::ui::kZoomReadingTimer,
                                          zvp::ui::kReadingShownMs);
            } else if (overlay == HoldOverlay::kIris) {
                zvp::ui::StartWindowTimer(app_.controlPanelWindow, zvp::ui::kIrisReadingTimer,
                                          zvp::ui::kReadingShownMs);
            }
        }
        return;
    }
}

void RecordingDialog::OnCommand(int controlId, int notification) {
    switch (controlId) {
        case IDC_REC_RECORD:
            if (idle_) {
                if (!captureRunning_.exchange(true)) {
                    // The worker only checks and asks; the panel starts the
                    // recording when it is told the checks passed.
                    std::thread([this, input = ReadCaptureInput()] {
                        if (!CheckCapture(input) ||
                            !PostMessageW(window(), zvp::ui::kCaptureCheckedMessage, 0, 0)) {
                            captureRunning_ = false;
                        }
                    }).detach();
                }
            } else {
                StopRecording();
            }
            return;
        case IDC_REC_CLOSE:
            zvp::ui::EnableControl(app_.mainWindow, IDC_MAIN_AVI, true);
            ShowWindow(window(), SW_HIDE);
            return;
        case IDC_REC_DIP:
            ShowWindow(app_.dipWindow, SW_SHOW);
            return;
        case IDC_REC_NO_COMPRESSION:
            ChooseCompression(kNoCompression);
            return;
        case IDC_REC_MPEG4_HIGH:
            ChooseCompression(kMpeg4HighQuality);
            return;
        case IDC_REC_MPEG4_LOW:
            ChooseCompression(kMpeg4LowQuality);
            return;
        case IDC_REC_LIMIT_ON:
            ApplyLimitBox();
            return;
        case IDC_REC_TIME_STAMP:
            app_.timeStampOn = IsDlgButtonChecked(window(), IDC_REC_TIME_STAMP) == BST_CHECKED;
            return;
        case IDC_REC_CAPTION_ON:
            ApplyCaptionBox();
            return;
        case IDC_REC_CAPTION:
            if (notification == EN_SETFOCUS) {
                app_.swallowSpace = 0;
            } else if (notification == EN_KILLFOCUS) {
                app_.swallowSpace = 1;
            }
            return;
        default:
            break;
    }
    for (const ClickButton& button : VideoPanelClickButtons()) {
        if (button.controlId != controlId) {
            continue;
        }
        // The lamps can only be switched off while one of them is lit.
        const std::uint32_t lamps = app_.status1 & kLampOffAllowedMask;
        if (controlId == IDC_REC_LAMP_OFF && lamps != 4 && lamps != 8) {
            return;
        }
        app_.QueueCommand(button.command);
        return;
    }
}

void RecordingDialog::OnTimer(UINT_PTR timer) {
    switch (timer) {
        case kRecordLimitTimer:
            if (app_.recordingOn) {
                StopRecording();
            }
            return;
        case kRecordClockTimer: {
            const DWORD seconds = (GetTickCount() - app_.recordStartTick) / 1000;
            wchar_t clock[16];
            swprintf_s(clock, L"%2.2d:%2.2d:%2.2d", int(seconds / 3600), int(seconds / 60 % 60),
                       int(seconds % 60));
            SetDlgItemTextW(window(), IDC_REC_CLOCK, clock);
            blinkOn_ = !blinkOn_;
            UpdateUI();
            return;
        }
        case kFrameStepDelayTimer:
            KillTimer(window(), kFrameStepDelayTimer);
            if (frameStep_ != 0) {
                SetTimer(window(), kFrameStepRepeatTimer, kFrameRepeatMs, nullptr);
            }
            return;
        case kFrameStepRepeatTimer:
            if (frameStep_ != 0) {
                StepFrameRate(frameStep_ == 2);
            } else {
                KillTimer(window(), kFrameStepRepeatTimer);
            }
            return;
        case kLimitStepDelayTimer:
            KillTimer(window(), kLimitStepDelayTimer);
            if (limitStep_ != 0) {
                SetTimer(window(), kLimitStepRepeatTimer, kLimitRepeatMs, nullptr);
            }
            return;
        case kLimitStepRepeatTimer:
            if (limitStep_ == 0) {
                KillTimer(window(), kLimitStepRepeatTimer);
            } else {
                StepLimit(limitStep_ == 2);
            }
            return;
        default:
            return;
    }
}

void RecordingDialog::ShowRecordingState(bool recording) {
    idle_ = !recording;
    if (!recording) {
        blinkOn_ = true;
    }
    UpdateUI();
    if (!recording) {
        SetDlgItemTextW(window(), IDC_REC_CLOCK, L"00:00:00");
    }
    InvalidateRect(Item(IDC_REC_RECORD), nullptr, FALSE);
}

void RecordingDialog::DisableAll() {
    linkFailed_ = true;
    UpdateUI();
}

void RecordingDialog::UpdateUI() {
    const VideoPanelState state{.recording = !idle_,
                                .limitOn = app_.limitEnabled != 0,
                                .captionOn = app_.captionOn != 0,
                                .iconLit = blinkOn_,
                                .switching = switching_,
                                .live = app_.stillShown == 0,
                                .failed = linkFailed_};
    for (const ControlState& control : VideoPanelEnabling(state)) {
        zvp::ui::EnableControl(window(), control.controlId, control.enabled);
    }
    for (const ControlState& control : VideoPanelShown()) {
        zvp::ui::ShowControl(window(), control.controlId, control.enabled);
    }
}

void RecordingDialog::FocusFromWorker(int controlId) {
    // Focus belongs to the window's own thread: ask it to move the focus.
    PostMessageW(window(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(controlId)), TRUE);
}

RecordingDialog::CaptureInput RecordingDialog::ReadCaptureInput() const {
    CaptureInput input;
    wchar_t rateText[10] = {};
    GetDlgItemTextW(window(), IDC_REC_FRAME_RATE, rateText, 10);
    input.frameRate = rateText;
    if (app_.captionOn) {
        wchar_t caption[256] = {};
        GetDlgItemTextW(window(), IDC_REC_CAPTION, caption, 256);
        input.caption = caption;
    }
    return input;
}

void RecordingDialog::CaptureProcess() {
    if (CheckCapture(ReadCaptureInput())) {
        StartCheckedRecording();
    }
}

bool RecordingDialog::CheckCapture(const CaptureInput& input) {
    // 1. The frame rate as the box shows it.
    const int rate = static_cast<int>(wcstol(input.frameRate.c_str(), nullptr, 10));
    app_.frameRate = rate;
    if (rate < kMinFrameRate || rate > kMaxFrameRate) {
        zvp::ui::ShowCodedMessage(app_.mainWindow, kBadFrameRate);
        FocusFromWorker(IDC_REC_FRAME_RATE);
        return false;
    }
    // 2. The caption, measured in the Korean code page whatever the system's.
    if (app_.captionOn) {
        const wchar_t* caption = input.caption.c_str();
        const int length = static_cast<int>(input.caption.size());
        const int bytes =
            WideCharToMultiByte(kCaptionCodePage, 0, caption, length, nullptr, 0, nullptr, nullptr);
        if (bytes > kCaptionCapacity) {
            zvp::ui::ShowCodedMessage(app_.mainWindow, kCaptionTooLong);
            FocusFromWorker(IDC_REC_CAPTION);
            return false;
        }
        std::memset(app_.captionText, 0, sizeof app_.captionText);
        WideCharToMultiByte(kCaptionCodePage, 0, caption, length, app_.captionText,
                            kCaptionCapacity, nullptr, nullptr);
    }
    // 3. The file.
    std::wstring path;
    if (!services_.chooseFile || !services_.chooseFile(app_.mainWindow, path) || path.empty()) {
        return false;
    }
    // 4. A camera failure meanwhile ends it quietly.
    if (app_.streamError || app_.controlError) {
        return false;
    }
    const std::wstring root = path.substr(0, 1) + L":\\";
    // 5. Room for the estimate, when the limit says how long it will run.
    if (app_.limitEnabled && services_.freeSpace) {
        std::uint64_t freeBytes = 0;
        if (services_.freeSpace(root, freeBytes) && app_.estimatedSizeKB >= (freeBytes >> 10)) {
            zvp::ui::ShowCodedMessage(app_.mainWindow, kNoRoom);
            return false;
        }
    }
    // 6. The file name for the recorder.
    BSTR previous = app_.outputFileName;
    app_.outputFileName = SysAllocStringLen(path.data(), static_cast<UINT>(path.size()));
    SysFreeString(previous);
    // 7. A FAT volume caps each file at 4 GB: say so, then go on.
    std::wstring fileSystem;
    if (services_.fileSystem && services_.fileSystem(root, fileSystem) &&
        HasFourGigabyteFileLimit(fileSystem)) {
        zvp::ui::ShowCodedMessage(app_.mainWindow, kNotNtfs);
    }
    // 8.
    return !app_.streamError && !app_.controlError;
}

void RecordingDialog::StartCheckedRecording() {
    // 9. Start, with live video running.
    SetSwitching(true);
    if (app_.stillShown) {
        if (!services_.startLive || !services_.startLive()) {
            return;
        }
        zvp::ui::StopWindowTimer(app_.mainWindow, zvp::ui::kMainStillTimer);
    }
    if (services_.toggleRecording) {
        services_.toggleRecording();
    }
    ShowRecordingState(app_.recordingOn != 0);
    SetSwitching(false);
}

void RecordingDialog::SetSwitching(bool switching) {
    switching_ = switching;
    UpdateUI();
}

void RecordingDialog::StopRecording() {
    SetSwitching(true);
    if (services_.toggleRecording) {
        services_.toggleRecording();
    }
    ShowRecordingState(app_.recordingOn != 0);
    if (!app_.recordingOn && services_.stopEndedWhole && services_.stopEndedWhole()) {
        zvp::ui::ShowCodedMessage(app_.mainWindow, kSaved);
    }
    SetSwitching(false);
}

INT_PTR RecordingDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            OnInitDialog();
            return TRUE;
        case WM_CTLCOLORSTATIC: {
            SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            return reinterpret_cast<INT_PTR>(BrushFor(reinterpret_cast<HWND>(lParam)));
        }
        case WM_DRAWITEM:
            OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_LBUTTONDOWN:
            OnLeftButtonDown(lParam);
            return TRUE;
        case WM_SHOWWINDOW:
            if (wParam) {
                zvp::ui::EnableControl(app_.mainWindow, IDC_MAIN_AVI, false);
            }
            return FALSE;
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return TRUE;
        case WM_TIMER:
            OnTimer(wParam);
            return TRUE;
        case kRecordingTimersMessage:
            ApplyRecordingTimers(app_, window(), wParam, lParam);
            return TRUE;
        case zvp::ui::kCaptureCheckedMessage:
            StartCheckedRecording();
            captureRunning_ = false;
            return TRUE;
        case kRecordingEndedMessage:
            // The recorder failed and has shown why: back to idle, and the
            // Record button redrawn from its idle bitmaps.
            ShowRecordingState(false);
            SetSwitching(true);
            SetSwitching(false);
            return TRUE;
        case zvp::ui::kUpdateUIMessage:
            UpdateUI();
            return TRUE;
        case WM_DESTROY:
            for (auto& brush : labelBrushes_) {
                brush.reset();
            }
            return FALSE;
        default:
            return FALSE;
    }
}
