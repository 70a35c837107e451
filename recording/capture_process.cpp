// The Record button's capture process and the stop: the checks of the
// settings and the file (the worker's part), and the recording started or
// stopped through the panel's services on the panel's own thread.
#include "recording/recording_dialog.h"

#include <oleauto.h>

#include <cstring>

#include "recording/recording_settings.h"
#include "resources/resource_ids.h"
#include "ui/message_box.h"
#include "ui/program_messages.h"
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
constexpr int kCaptionCapacity = 50;  // bytes in the Korean code page
constexpr UINT kCaptionCodePage = 949;

}  // namespace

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
