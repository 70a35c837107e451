/*
 * Runs the modeless recording panel. It keeps the recording settings in the shared ViewerApp and
 * re-estimates the file size after each change that feeds the estimate; it also paints the
 * owner-drawn skin buttons. A held step button changes its value once, then repeats after a pause
 * driven by timers. A held camera button queues a press command, and on release a stop command.
 * Record runs the capture check on a worker thread, which posts back so the recording starts on
 * the panel's own thread. UpdateUI rebuilds the enabling of the controls from idle_, switching_,
 * linkFailed_ and the application's flags.
 */
#include "recording/recording_dialog.h"

#include <windowsx.h>

#include <thread>

#include "recording/avi_encoder_thread.h"
#include "recording/recording_settings.h"
#include "recording/video_panel_layout.h"
#include "recording/video_panel_rules.h"
#include "resources/resource_ids.h"
#include "ui/label_brush.h"
#include "ui/program_messages.h"
#include "ui/held_button_draw.h"
#include "ui/skin_painter.h"
#include "ui/window_layout.h"
#include "ui/window_thread.h"

using namespace zvp::recording;

namespace {

using zvp::ui::kFrameStepDelayTimer;
using zvp::ui::kFrameStepRepeatTimer;
using zvp::ui::kLimitStepDelayTimer;
using zvp::ui::kLimitStepRepeatTimer;
using zvp::ui::kRecordClockTimer;
using zvp::ui::kRecordingEndedMessage;
using zvp::ui::kRecordingTimersMessage;
using zvp::ui::kRecordLimitTimer;

// Held step buttons take one step on press, then wait this long before repeating.
constexpr UINT kStepDelayMs = 700;
// Repeat periods once the pause has passed: the frame rate steps every 200 ms, the limit every 20
// ms.
constexpr UINT kFrameRepeatMs = 200;
constexpr UINT kLimitRepeatMs = 20;
constexpr UINT kSkinPauseMs = 200;
// Selects the two status bits, 4 and 8, that the lamp-off check in OnCommand compares against.
constexpr std::uint32_t kLampOffAllowedMask = 12;

// A control's position here is its index into labelBrushes_, which BrushFor relies on to pair each
// label with its brush.
constexpr std::array<int, 4> kLabelControls{IDC_REC_FRAME_RATE, IDC_REC_LIMIT, IDC_REC_ESTIMATE,
                                            IDC_REC_CLOCK};

// A first call measures the converted length, and a second converts into a string of exactly that
// size. Empty or unconvertible input gives an empty string.
std::wstring Utf16(const std::string& utf8) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), length);
    return wide;
}

}  // namespace

RecordingDialog::RecordingDialog(ViewerApp& app, Services services)
    : app_(app), services_(std::move(services)) {}

HWND RecordingDialog::Create(HINSTANCE module, HWND owner) {
    module_ = module;
    return CreateModeless(module, IDD_RECORDING, owner);
}

// app_.recordWindow is set first so that code holding only the application can reach this panel;
// StopRecorderWithin stops the panel's timers through it.
bool RecordingDialog::OnInit() {
    app_.recordWindow = window();
    idle_ = true;
    zvp::ui::SetWindowTextChecked(window(), L"Avi Generate");
    const PanelOrigin origin =
        VideoPanelOrigin(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    MoveWindow(window(), origin.x, origin.y, kPanelWidth, kPanelHeight, FALSE);
    zvp::ui::PlaceControls(window(), VideoPanelPlacements(), false);
    // The skin is switched after a short pause, as the other panels do, so
    // the language choice shows only once the window is laid out.
    Sleep(kSkinPauseMs);
    // Every initialisation overwrites the application's settings with these defaults. UpdateUI,
    // the text boxes and the radio buttons below are then brought in line with them, and the
    // estimate is computed last from the new frame rate and limit.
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

    // The skin bitmap is held only for this function, and the label brushes are made from it while
    // it is alive.
    zvp::ui::ScopedBitmap skin(static_cast<HBITMAP>(
        LoadImageW(module_, MAKEINTRESOURCEW(IDB_REC_SKIN_KOREAN), IMAGE_BITMAP, 0, 0, 0)));
    for (std::size_t i = 0; i < kLabelControls.size(); ++i) {
        // A brush that could not be made leaves a null slot, and BrushFor falls back to the grey
        // brush for that label.
        labelBrushes_[i].reset(
            zvp::ui::MakeLabelBrush(window(), kLabelControls[i], skin.get(), 0, 0));
    }
    greyBrush_.reset(CreateSolidBrush(RGB(0xEE, 0xEE, 0xEE)));
    return true;
}

// Linear lookup by control id. A label listed in kLabelControls that has a brush gets its skin
// brush; every other control gets the grey brush.
HBRUSH RecordingDialog::BrushFor(HWND control) {
    const int id = GetDlgCtrlID(control);
    for (std::size_t i = 0; i < kLabelControls.size(); ++i) {
        if (kLabelControls[i] == id && labelBrushes_[i]) {
            return labelBrushes_[i].get();
        }
    }
    return greyBrush_.get();
}

// Recomputed from compression, frame rate, limit and record interval. The stored size in KB is
// kept in app_.estimatedSizeKB beside the text shown.
void RecordingDialog::UpdateSizeEstimate() {
    const SizeEstimate estimate = EstimateSize(app_.compressionCode, app_.frameRate,
                                               app_.limitMinutes, app_.recordIntervalSeconds);
    SetDlgItemTextW(window(), IDC_REC_ESTIMATE, Utf16(estimate.text).c_str());
    app_.estimatedSizeKB = estimate.storedKB;
}

// At a bound the step rule returns the old value, and then nothing is rewritten or re-estimated.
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

// Choosing a compression replaces the limit with that compression's default, discarding any value
// the user stepped in.
void RecordingDialog::ChooseCompression(std::uint8_t code) {
    app_.compressionCode = code;
    app_.limitMinutes = LimitMinutesForCompression(code);
    SetDlgItemInt(window(), IDC_REC_LIMIT, app_.limitMinutes, TRUE);
    UpdateSizeEstimate();
}

// Reads the box instead of toggling it. It therefore serves both the box's own click, after which
// the box has already changed, and panel clicks that set the box first.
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

// Clicks on the panel's painted areas are classified by position and by whether the panel is idle.
// Each box or radio case sets the control first and then runs the same code as that control's own
// command.
bool RecordingDialog::OnLeftButtonDown(LPARAM lParam) {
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
        // The time stamp needs no UpdateUI, so its flag is flipped directly.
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
    return true;
}

// Every draw paints the skin. Only a change of selection, that is a press or a release, goes on to
// act.
bool RecordingDialog::OnDrawItem(const DRAWITEMSTRUCT& item) {
    const int id = static_cast<int>(item.CtlID);
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const bool selectionChanged = (item.itemAction & ODA_SELECT) != 0;
    // The Record button shows its recording bitmaps whenever the panel is not idle.
    if (id == IDC_REC_RECORD) {
        zvp::ui::PaintSkinButton(module_, item, RecordButtonBitmaps(!idle_));
        return true;
    }
    if (const zvp::ui::SkinBitmaps* skin = zvp::ui::FindSkinButton(VideoPanelButtons(), id)) {
        zvp::ui::PaintSkinButton(module_, item, *skin);
    }
    if (!selectionChanged) {
        return true;
    }
    const bool frameButton = id == IDC_REC_FRAME_DOWN || id == IDC_REC_FRAME_UP;
    const bool limitButton = id == IDC_REC_LIMIT_DOWN || id == IDC_REC_LIMIT_UP;
    if (frameButton) {
        if (selected) {
            // frameStep_ is 1 while down is held, 2 while up is held and 0 once released. The
            // first step happens at once, and the delay timer decides whether to repeat.
            frameStep_ = id == IDC_REC_FRAME_DOWN ? 1 : 2;
            StepFrameRate(frameStep_ == 2);
            SetTimer(window(), kFrameStepDelayTimer, kStepDelayMs, nullptr);
        } else {
            frameStep_ = 0;
        }
        return true;
    }
    if (limitButton) {
        if (selected) {
            limitStep_ = id == IDC_REC_LIMIT_DOWN ? 1 : 2;
            StepLimit(limitStep_ == 2);
            SetTimer(window(), kLimitStepDelayTimer, kStepDelayMs, nullptr);
        } else {
            limitStep_ = 0;
        }
        return true;
    }
    // held_ turns each hold button's draws into press and release steps. A press queues the
    // button's command and shows the zoom or iris reading, hiding the other; it stops that
    // reading's timer so the reading stays while held. A release queues kStopMoveCommand and
    // restarts the timer, so the reading disappears kReadingShownMs later.
    const auto holds = VideoPanelHoldButtons();
    for (std::size_t i = 0; i < holds.size(); ++i) {
        if (holds[i].controlId != id) {
            continue;
        }
        const HoldOverlay overlay = holds[i].overlay;
        const zvp::ui::HeldButtonSteps steps = held_.Draw(i, zvp::ui::HeldDrawOf(item));
        if (steps.press) {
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
        } else if (steps.release) {
            app_.QueueCommand(kStopMoveCommand);
            if (overlay == HoldOverlay::kZoom) {
                zvp::ui::StartWindowTimer(app_.controlPanelWindow, zvp::ui::kZoomReadingTimer,
                                          zvp::ui::kReadingShownMs);
            } else if (overlay == HoldOverlay::kIris) {
                zvp::ui::StartWindowTimer(app_.controlPanelWindow, zvp::ui::kIrisReadingTimer,
                                          zvp::ui::kReadingShownMs);
            }
        }
        return true;
    }
    return true;
}

bool RecordingDialog::OnCommand(int controlId, int notification) {
    switch (controlId) {
        case IDC_REC_RECORD:
            if (idle_) {
                // captureRunning_ lets only one check run at a time, and clicks while one runs are
                // ignored. The input is read here, on the panel's thread. The worker clears the
                // flag when the check or the post fails; otherwise the kCaptureCheckedMessage
                // handler clears it after the start.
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
            return true;
        // The panel is hidden, not destroyed, and the main window's AVI button, disabled while the
        // panel is shown, is enabled again.
        case IDC_REC_CLOSE:
            zvp::ui::EnableControl(app_.mainWindow, IDC_MAIN_AVI, true);
            ShowWindow(window(), SW_HIDE);
            return true;
        case IDC_REC_DIP:
            zvp::ui::ShowWindowChecked(app_.dipWindow, SW_SHOW);
            return true;
        case IDC_REC_NO_COMPRESSION:
            ChooseCompression(kNoCompression);
            return true;
        case IDC_REC_MPEG4_HIGH:
            ChooseCompression(kMpeg4HighQuality);
            return true;
        case IDC_REC_MPEG4_LOW:
            ChooseCompression(kMpeg4LowQuality);
            return true;
        case IDC_REC_LIMIT_ON:
            ApplyLimitBox();
            return true;
        case IDC_REC_TIME_STAMP:
            app_.timeStampOn = IsDlgButtonChecked(window(), IDC_REC_TIME_STAMP) == BST_CHECKED;
            return true;
        case IDC_REC_CAPTION_ON:
            ApplyCaptionBox();
            return true;
        case IDC_REC_CAPTION:
            if (notification == EN_SETFOCUS) {
                app_.swallowSpace = 0;
            } else if (notification == EN_KILLFOCUS) {
                app_.swallowSpace = 1;
            }
            return true;
        default:
            break;
    }
    // Any other control found among the click buttons queues its command.
    for (const ClickButton& button : VideoPanelClickButtons()) {
        if (button.controlId != controlId) {
            continue;
        }
        // The lamps can only be switched off while one of them is lit.
        const std::uint32_t lamps = app_.status1 & kLampOffAllowedMask;
        // Example: status1 & 12 equal to 12 (both bits) or to 0 fails this check and the click is
        // dropped; 4 or 8 passes.
        if (controlId == IDC_REC_LAMP_OFF && lamps != 4 && lamps != 8) {
            return true;
        }
        app_.QueueCommand(button.command);
        return true;
    }
    return true;
}

bool RecordingDialog::OnTimer(UINT_PTR timer) {
    switch (timer) {
        // The limit timer may fire after a stop, so it stops only a recording that is still on.
        case kRecordLimitTimer:
            if (app_.recordingOn) {
                StopRecording();
            }
            return true;
        case kRecordClockTimer: {
            // The unsigned tick difference stays right across a wrap of the tick count. Example:
            // 3725 seconds shows as 01:02:05.
            const DWORD seconds = (GetTickCount() - app_.recordStartTick) / 1000;
            wchar_t clock[16];
            swprintf_s(clock, L"%2.2d:%2.2d:%2.2d", int(seconds / 3600), int(seconds / 60 % 60),
                       int(seconds % 60));
            SetDlgItemTextW(window(), IDC_REC_CLOCK, clock);
            // Each clock tick flips blinkOn_, which UpdateUI passes on as iconLit, so the icon
            // alternates with every tick.
            blinkOn_ = !blinkOn_;
            UpdateUI();
            return true;
        }
        // The delay timer fires once, since it kills itself, and hands over to the repeat timer
        // only if the button is still held.
        case kFrameStepDelayTimer:
            KillTimer(window(), kFrameStepDelayTimer);
            if (frameStep_ != 0) {
                SetTimer(window(), kFrameStepRepeatTimer, kFrameRepeatMs, nullptr);
            }
            return true;
        case kFrameStepRepeatTimer:
            // The repeat timer stops itself at its first firing after the release.
            if (frameStep_ != 0) {
                StepFrameRate(frameStep_ == 2);
            } else {
                KillTimer(window(), kFrameStepRepeatTimer);
            }
            return true;
        case kLimitStepDelayTimer:
            KillTimer(window(), kLimitStepDelayTimer);
            if (limitStep_ != 0) {
                SetTimer(window(), kLimitStepRepeatTimer, kLimitRepeatMs, nullptr);
            }
            return true;
        case kLimitStepRepeatTimer:
            if (limitStep_ == 0) {
                KillTimer(window(), kLimitStepRepeatTimer);
            } else {
                StepLimit(limitStep_ == 2);
            }
            return true;
        default:
            return true;
    }
}

// Going idle leaves the icon lit and resets the clock. The Record button is invalidated so that
// OnDrawItem repaints it for the new state.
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

// UpdateUI passes linkFailed_ as failed, and VideoPanelEnabling decides from it which controls
// stay usable.
void RecordingDialog::DisableAll() {
    linkFailed_ = true;
    UpdateUI();
}

// Enabling is derived from the whole state each time, while visibility comes from VideoPanelShown,
// which takes no state.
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

void RecordingDialog::SetSwitching(bool switching) {
    switching_ = switching;
    UpdateUI();
}

HBRUSH RecordingDialog::OnCtlColor(HDC dc, HWND control) {
    SetBkMode(dc, TRANSPARENT);
    return BrushFor(control);
}

// Disables the main window's AVI button while the panel is shown; Close enables it again.
bool RecordingDialog::OnShowWindow(bool shown, LPARAM) {
    if (shown) {
        zvp::ui::EnableControl(app_.mainWindow, IDC_MAIN_AVI, false);
    }
    return false;
}

// The label brushes are released with the window; the grey brush is not reset here.
void RecordingDialog::OnDestroy() {
    for (auto& brush : labelBrushes_) {
        brush.reset();
    }
}

INT_PTR RecordingDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kRecordingTimersMessage:
            ApplyRecordingTimers(app_, window(), wParam, lParam);
            return TRUE;
        case zvp::ui::kCaptureCheckedMessage:
            StartCheckedRecording();
            // The flag stays set from the click until the recording has been started, so a second
            // click in between starts no second check.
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
        case zvp::ui::kRecordIntervalChosenMessage:
            // The estimate depends on the record interval, so a newly chosen interval is
            // re-estimated.
            UpdateSizeEstimate();
            return TRUE;
        default:
            return FALSE;
    }
}
