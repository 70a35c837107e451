/*
 * Runs the scripted tour of the viewer as a fixed sequence of steps. Each step is a DemoSession
 * method that drives the viewer's windows through harness calls and returns a StepResult holding
 * whether it worked and a detail line. Run walks the steps in order and logs each outcome; once
 * the viewer is gone, later steps are skipped, and once the time budget is spent, every step but
 * the exit is skipped. Steps share main_, the main window found by StartViewer, and viewer_, the
 * running process. Many steps expect the Half layout the step before left behind, so their order
 * matters. Screenshots and files go to settings_.outDir, and a message box left after a step is
 * logged, answered and counted as a failure.
 */
#include "tools/demo_session/demo_session.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include "resources/resource_ids.h"
#include "tools/harness/harness.h"

namespace zvp::demo {

using harness::Duration;

namespace {

// Registry key of the viewer's settings; QuickSave reads its "QuickCap" value to learn the Quick
// Save folder.
const wchar_t kSettingsKey[] = L"Software\\QMT_4170KrA";

// A cold Wine start and the camera's ready wait (up to about 10 s) come
// before the main window.
constexpr Duration kStartTimeout{40000};
// A view change stops and restarts live video; a save or a recording's end
// writes a file first.
constexpr Duration kSlowTimeout{20000};
// The tour takes about a minute; past this, the steps left are skipped and
// the viewer is ended, so that a viewer that answers every step slowly still
// lets the run command finish in about two minutes.
constexpr std::chrono::seconds kSessionBudget{100};
// How long the recording runs, by the Video Panel's own clock.
const std::wstring kRecordUntil = L"00:00:05";
// Stamped on every recorded frame with the date and time; plain ASCII, since
// the caption is kept in the system's code page.
const std::wstring kRecordingCaption = L"ZVP View Panel - scripted session";
// The painters draw a little after the window has handled the click; a
// screenshot waits this long so that it shows the new picture.
constexpr Duration kPaintSettle{700};

// Builders for a StepResult: the flag comes first, the detail second.
StepResult Worked(std::wstring detail) {
    return {true, std::move(detail)};
}
StepResult Failed(std::wstring detail) {
    return {false, std::move(detail)};
}

// Writes each newline as the two characters backslash and n, so a multi-line window or box text
// stays on one log line; "a", newline, "b" becomes "\"a\\nb\"".
std::wstring Quoted(const std::wstring& text) {
    std::wstring shown;
    for (wchar_t c : text)
        shown += c == L'\n' ? std::wstring(L"\\n") : std::wstring(1, c);
    return L"\"" + shown + L"\"";
}

// The share of dark pixels (every channel below 64) in a screen area, looked
// at on a grid of every fourth pixel.
double DarkShare(RECT area) {
    const std::optional<harness::Picture> picture = harness::CaptureScreenArea(area);
    // A failed capture or an empty picture counts as not dark, which also keeps looked above zero
    // for the division at the end.
    if (!picture || picture->width == 0 || picture->height == 0)
        return 0.0;
    int dark = 0;
    int looked = 0;
    // Sampling every fourth pixel on both axes: a 640 x 512 area gives 160 x 128 = 20480 samples.
    for (int y = 0; y < picture->height; y += 4) {
        for (int x = 0; x < picture->width; x += 4) {
            const harness::Rgb c = *picture->At(x, y);
            // A pixel is dark only when its brightest channel is below 64, so (10, 70, 20) is not
            // dark.
            dark += std::max({c.red, c.green, c.blue}) < 64 ? 1 : 0;
            ++looked;
        }
    }
    return static_cast<double>(dark) / looked;
}

// ClickQuick and PressF2 have the bool(HWND) shape QuickSave takes, so one save-and-check path
// serves both the Quick button and the F2 key.
bool ClickQuick(HWND main) {
    return harness::Click(harness::Control(main, IDC_MAIN_QUICK));
}
bool PressF2(HWND main) {
    return harness::PressKeys(main, {VK_F2});
}

}  // namespace

// The log is held by reference and must outlive the session; Run adds to its worked and failed
// counts.
DemoSession::DemoSession(SessionSettings settings, SessionLog& log)
    : settings_(std::move(settings)), log_(log) {}

bool DemoSession::Run() {
    // Pairs the log name with a member pointer, so the table alone sets the order of the tour.
    struct Step {
        const wchar_t* name;
        StepResult (DemoSession::*run)();
    };
    // Start must come first because it sets main_; the view steps each return to Half; still, save
    // and back-to-live must run in that order; the Video Panel must be up before record; exit is
    // last.
    const Step steps[] = {
        {L"start", &DemoSession::StartViewer},
        {L"half-view-live", &DemoSession::HalfViewWithLiveVideo},
        {L"quarter-view", &DemoSession::QuarterView},
        {L"full-view", &DemoSession::FullView},
        {L"screen-view", &DemoSession::ScreenView},
        {L"control-panel", &DemoSession::ControlPanel},
        {L"about-box", &DemoSession::AboutBox},
        {L"filter-edge", &DemoSession::EdgeDetection},
        {L"still", &DemoSession::CaptureStill},
        {L"save-as-bmp", &DemoSession::SaveStillAsBmp},
        {L"back-to-live", &DemoSession::BackToLive},
        {L"quick-save-button", &DemoSession::QuickSaveButton},
        {L"quick-save-f2", &DemoSession::QuickSaveKey},
        {L"video-panel", &DemoSession::VideoPanel},
        {L"record-avi", &DemoSession::Record},
        {L"exit", &DemoSession::ExitViewer},
    };
    // The clock starts before the viewer does, so the start wait also counts against the 100 s
    // budget.
    const auto start = std::chrono::steady_clock::now();
    for (const Step& step : steps) {
        // Exit is exempt from the budget, so a slow session still tries to close the viewer
        // normally.
        if (step.run != &DemoSession::ExitViewer &&
            std::chrono::steady_clock::now() - start > kSessionBudget) {
            log_.Outcome(step.name, false, L"skipped: the session ran out of time");
            continue;
        }
        // If StartViewer failed or the viewer has ended, every later step, exit included, is
        // logged as not worked instead of being run against a missing window.
        if (step.run != &DemoSession::StartViewer && (main_ == nullptr || !viewer_.IsRunning())) {
            log_.Outcome(step.name, false, L"skipped: the viewer is not running");
            continue;
        }
        // Calls the step's member function on this session.
        StepResult result = (this->*step.run)();
        // Boxes are answered after every step while the viewer runs, but only a step that worked
        // is downgraded; a failed step keeps its own, more precise detail.
        if (viewer_.IsRunning() && AnswerStrayMessageBoxes() && result.worked) {
            result = Failed(L"the viewer reported a failure (see above)");
        }
        // On failure the viewer's window list goes to the log first, then Tidy closes leftover
        // dialogs so the next step starts from the main window.
        if (!result.worked && viewer_.IsRunning()) {
            log_.Note(L"windows of the viewer:\n" + harness::DescribeWindows(viewer_.ProcessId()));
            Tidy();
        }
        log_.Outcome(step.name, result.worked, result.detail);
    }
    // Reached only when exit failed or was skipped while the process lives.
    if (viewer_.IsRunning()) {
        log_.Note(L"the viewer is still running at the end of the session; it is ended by force");
        viewer_.Terminate();
    }
    // Success means nothing was logged as failed, skipped steps included.
    return log_.Failed() == 0;
}

StepResult DemoSession::StartViewer() {
    log_.Note(L"starting " + settings_.viewer + L" with ZVP_VIRTUAL_CAMERA=" +
              settings_.virtualCamera);
    if (!viewer_.Start(settings_.viewer, {.virtualCamera = settings_.virtualCamera})) {
        return Failed(L"the viewer could not be started");
    }
    HWND box = nullptr;
    // The wait ends as soon as either the main window, found by its skin control, or a message box
    // appears, so an error box at start fails at once instead of after 40 s; WaitFor's own result
    // is not used because main_ tells which came.
    harness::WaitFor(
        [&] {
            main_ = harness::FindWindowOf(viewer_.ProcessId(), {.controlId = IDC_MAIN_SKIN});
            box = harness::FindAnyMessageBox(viewer_.ProcessId());
            return main_ != nullptr || box != nullptr;
        },
        kStartTimeout);
    if (main_ == nullptr) {
        // The screenshot is taken before the box is described, so any box is still on screen in
        // it.
        const std::wstring shot = Screenshot(L"00-no-main-window");
        if (box != nullptr) {
            return Failed(L"instead of the main window the viewer reported " +
                          Quoted(harness::WindowText(box)) + L": " +
                          Quoted(harness::MessageBoxText(box)) + L" (" + shot + L")");
        }
        return Failed(L"the main window did not appear within 40 s (" + shot + L")");
    }
    return Worked(L"main window " + Quoted(harness::WindowText(main_)));
}

StepResult DemoSession::HalfViewWithLiveVideo() {
    // The first check after start passes once the Half picture area changes within 20 s; on
    // failure the screenshot is taken at once, on success only after the paint settles.
    if (!PictureMoves(HalfPictureArea()))
        return Failed(L"the live picture does not move: " + Screenshot(L"01-half-view-live"));
    harness::Pause(kPaintSettle);
    return Worked(L"live video runs in the Half view: " + Screenshot(L"01-half-view-live"));
}

StepResult DemoSession::QuarterView() {
    if (!harness::Click(MainControl(IDC_MAIN_QUAR)))
        return Failed(L"the \"Quar\" button did not take the click");
    if (!harness::WaitUntilIdle(main_, kSlowTimeout))
        return Failed(L"the main window stayed busy after \"Quar\"");
    // Watches the whole main window, not the fixed Half picture area.
    const bool moving = PictureMoves(harness::ScreenRect(main_));
    harness::Pause(kPaintSettle);
    const std::wstring shot = Screenshot(L"02-quarter-view");
    // Back to Half for the next steps, which expect its layout.
    const bool back =
        harness::Click(MainControl(IDC_MAIN_HALF)) && harness::WaitUntilIdle(main_, kSlowTimeout);
    // The return to Half is tried before either result is judged, so even a failed check leaves
    // the Half layout; a missing live picture is reported ahead of a failed return.
    if (!moving)
        return Failed(L"no live picture after the change to Quarter: " + shot);
    if (!back)
        return Failed(L"Quarter shown (" + shot +
                      L"), but \"Half\" did not bring the Half view back");
    return Worked(L"live video in the Quarter view: " + shot);
}

StepResult DemoSession::FullView() {
    if (!harness::Click(MainControl(IDC_MAIN_FULL)))
        return Failed(L"the \"Full\" button did not take the click");
    // The Full layout hides the main window's button row.
    if (!harness::WaitForShown(MainControl(IDC_MAIN_EXIT), false, kSlowTimeout))
        return Failed(L"the button row stayed after \"Full\": " + Screenshot(L"03-full-view"));
    const bool moving = PictureMoves(harness::ScreenRect(main_));
    harness::Pause(kPaintSettle);
    const std::wstring shot = Screenshot(L"03-full-view");

    // Back to Half through the mini panel's "Half", or Esc if it is not up.
    HWND mini = harness::FindWindowOf(viewer_.ProcessId(), {.controlId = IDC_MINI_HALF});
    // Short-circuit order: Esc is pressed only when no mini panel was found or its click failed.
    const bool asked = (mini != nullptr && harness::Click(harness::Control(mini, IDC_MINI_HALF))) ||
                       harness::PressKeys(main_, {VK_ESCAPE});
    // The Exit button shown again is the sign that Half is back.
    if (!asked || !harness::WaitForShown(MainControl(IDC_MAIN_EXIT), true, kSlowTimeout)) {
        return Failed(L"Full shown (" + shot + L"), but neither the mini panel nor Esc brought " +
                      L"the Half view back");
    }
    if (!moving)
        return Failed(L"no live picture in the Full view: " + shot);
    // The detail records which route brought Half back.
    return Worked(
        L"live video in the Full view with the mini panel: " + shot +
        (mini != nullptr ? L"; back to Half through the mini panel" : L"; back to Half with Esc"));
}

StepResult DemoSession::ScreenView() {
    // Alt+Enter reaches the viewer only through its keyboard hook, as real keys.
    if (!harness::PressKeys(main_, {VK_MENU, VK_RETURN}))
        return Failed(L"Alt+Enter did not reach the viewer");
    // Same signal as FullView: the button row, checked through the Exit button, hides in the
    // Screen view.
    if (!harness::WaitForShown(MainControl(IDC_MAIN_EXIT), false, kSlowTimeout))
        return Failed(L"the button row stayed after Alt+Enter: " + Screenshot(L"04-screen-view"));
    const bool moving = PictureMoves(harness::ScreenRect(main_));
    harness::Pause(kPaintSettle);
    const std::wstring shot = Screenshot(L"04-screen-view");
    // Half must be back before a missing live picture is reported, so the next step still gets its
    // layout.
    if (!harness::PressKeys(main_, {VK_ESCAPE}) ||
        !harness::WaitForShown(MainControl(IDC_MAIN_EXIT), true, kSlowTimeout)) {
        return Failed(L"Screen shown (" + shot + L"), but Esc did not bring the Half view back");
    }
    if (!moving)
        return Failed(L"no live picture in the Screen view: " + shot);
    return Worked(L"live video in the Screen view (Alt+Enter), back to Half with Esc: " + shot);
}

StepResult DemoSession::ControlPanel() {
    HWND panel = Panel(IDC_CP_NEGA);
    // Panel also finds hidden windows, so the panel must also be seen as shown.
    if (panel == nullptr || !harness::WaitForShown(panel, true))
        return Failed(L"the control panel is not shown in the Half view");
    // Shown again after the Screen view, the panel paints over a moment; it
    // is photographed once two looks 300 ms apart agree (nothing on it moves)
    // and it is more than a blank face of one or two colours.
    std::optional<harness::Picture> picture;
    // std::exchange stores the new capture and hands back the one before, so the first round has
    // nothing to compare and at least two captures, 300 ms apart, are needed.
    const bool painted = harness::WaitFor([&] {
        std::optional<harness::Picture> last =
            std::exchange(picture, harness::CaptureWindow(panel));
        harness::Pause(std::chrono::milliseconds(300));
        // More than 16 colours rules out a blank face of one or two colours.
        return picture && last && picture->bgr == last->bgr && picture->DistinctColours() > 16;
    });
    const std::filesystem::path file = settings_.outDir / L"05-control-panel.bmp";
    // The panel window itself is photographed, not the desktop; the last capture is written even
    // if it never settled, so a failed paint still leaves a picture.
    if (!picture || !harness::WriteBmpFile(file, *picture))
        return Failed(L"the control panel could not be photographed");
    if (!painted)
        return Failed(L"the control panel did not finish painting: " + file.filename().wstring());
    return Worked(L"the control panel beside the picture: " + file.filename().wstring());
}

StepResult DemoSession::AboutBox() {
    // Looked up before the click; Panel includes hidden windows, so an About box that is not yet
    // shown still counts as present.
    HWND about = Panel(IDC_ABOUT_SKIN);
    if (about == nullptr)
        return Failed(L"the viewer has no About box");
    if (!harness::Click(MainControl(IDC_MAIN_ABOUT)) || !harness::WaitForShown(about, true))
        return Failed(L"the \"A\" button did not show the About box");
    harness::WaitUntilIdle(about);
    harness::Pause(kPaintSettle);
    const std::wstring shot = Screenshot(L"06-about-box");
    // Logs the About box's title, build time and version texts for the record.
    log_.Note(L"About box: " +
              Quoted(harness::WindowText(harness::Control(about, IDC_ABOUT_TITLE))) + L", " +
              Quoted(harness::WindowText(harness::Control(about, IDC_ABOUT_BUILD_TIME))) + L", " +
              Quoted(harness::WindowText(harness::Control(about, IDC_ABOUT_VERSION))));
    if (!harness::Click(harness::Control(about, IDC_ABOUT_OK)) ||
        !harness::WaitForShown(about, false)) {
        return Failed(L"the About box showed (" + shot + L") but OK did not hide it");
    }
    return Worked(L"About box shown and closed with OK: " + shot);
}

StepResult DemoSession::EdgeDetection() {
    HWND panel = Panel(IDC_CP_NEGA);
    if (panel == nullptr || !harness::Click(harness::Control(panel, IDC_CP_DIP)))
        return Failed(L"the control panel's \"DIP\" button did not take the click");
    // The filter dialog is recognised by its reset control.
    HWND filters = harness::WaitForWindowOf(viewer_.ProcessId(), {.controlId = IDC_DIP_RESET});
    if (filters == nullptr)
        return Failed(L"the filter dialog did not appear");
    if (!harness::Click(harness::Control(filters, IDC_DIP_EDGE)))
        return Failed(L"the filter dialog's edge button did not take the click");
    // Edges of a light page are thin lines on black: the picture turns dark.
    const bool edges = harness::WaitFor([&] { return DarkShare(HalfPictureArea()) > 0.6; });
    harness::Pause(kPaintSettle);
    const std::wstring shot = Screenshot(L"07-filter-edge");
    // Back to normal and close are tried even when the edges never came, so the live picture is
    // left unfiltered for later steps.
    const bool normal = harness::Click(harness::Control(filters, IDC_DIP_NORMAL));
    const bool closed = harness::Click(harness::Control(filters, IDC_DIP_CLOSE)) &&
                        harness::WaitForShown(filters, false);
    if (!edges)
        return Failed(L"the live picture did not turn into edges: " + shot);
    if (!normal || !closed) {
        return Failed(L"edge detection shown (" + shot + L"), but the dialog did not go back to " +
                      L"the normal picture and close");
    }
    return Worked(L"the filter dialog with edge detection on the live picture: " + shot);
}

StepResult DemoSession::CaptureStill() {
    HWND panel = Panel(IDC_CP_NEGA);
    if (panel == nullptr || !harness::Click(harness::Control(panel, IDC_CP_CAPTURE)))
        return Failed(L"the control panel's capture button did not take the click");
    // A still enables Save and Print on the panel.
    if (!harness::WaitForEnabled(harness::Control(panel, IDC_CP_FILE_SAVE), true, kSlowTimeout))
        return Failed(L"no still after the capture: " + Screenshot(L"08-still"));
    harness::Pause(kPaintSettle);
    const std::wstring shot = Screenshot(L"08-still");
    // The picture area must not change for a full second for the still to count as held.
    if (!harness::ScreenWatch(HalfPictureArea()).StaysUnchanged(std::chrono::milliseconds(1000)))
        return Failed(L"the picture still moves after the capture: " + shot);
    return Worked(L"the still holds on screen: " + shot);
}

StepResult DemoSession::SaveStillAsBmp() {
    HWND panel = Panel(IDC_CP_NEGA);
    const std::filesystem::path file = settings_.outDir / L"saved-still.bmp";
    std::error_code ignored;
    // An earlier file is removed so WaitForFile cannot be met by it; a failed removal of a missing
    // file is fine.
    std::filesystem::remove(file, ignored);
    if (panel == nullptr || !harness::Click(harness::Control(panel, IDC_CP_FILE_SAVE)))
        return Failed(L"the control panel's Save button did not take the click");
    HWND dialog = harness::WaitForDialog(viewer_.ProcessId(), harness::kSaveDialogTitle);
    if (dialog == nullptr)
        return Failed(L"no save dialog appeared");
    harness::WaitUntilIdle(dialog);
    harness::Pause(kPaintSettle);
    // The dialog's screenshot name is not used; if it cannot be taken, only the BMP is missing
    // from the output.
    Screenshot(L"09-save-dialog");
    if (!harness::AnswerSaveDialog(dialog, file.wstring()))
        return Failed(L"the save dialog did not take the file name");
    if (!harness::WaitForFile(file, 54, kSlowTimeout))
        return Failed(L"no file " + file.filename().wstring() + L" was written");
    const std::optional<harness::Picture> picture = harness::ReadBmpFile(file);
    // A file that ReadBmpFile cannot read is reported as not a 24-bit BMP.
    if (!picture)
        return Failed(file.filename().wstring() + L" is not a 24-bit BMP file");
    return Worked(file.filename().wstring() + L", " + std::to_wstring(picture->width) + L" x " +
                  std::to_wstring(picture->height) + L", " +
                  std::to_wstring(picture->DistinctColours()) + L" colours");
}

StepResult DemoSession::BackToLive() {
    HWND panel = Panel(IDC_CP_NEGA);
    if (panel == nullptr)
        return Failed(L"no control panel");
    // Save is looked up first; since a still enables it, Save going disabled again shows the still
    // was released.
    HWND save = harness::Control(panel, IDC_CP_FILE_SAVE);
    // The Save As worker gives the capture button back when it ends.
    if (!harness::WaitForEnabled(harness::Control(panel, IDC_CP_CAPTURE), true, kSlowTimeout))
        return Failed(L"the capture button stayed disabled after the save");
    // A second click on the capture button releases the still.
    if (!harness::Click(harness::Control(panel, IDC_CP_CAPTURE)) ||
        !harness::WaitForEnabled(save, false, kSlowTimeout)) {
        return Failed(L"the capture button did not release the still");
    }
    if (!PictureMoves(HalfPictureArea()))
        return Failed(L"the picture does not move after the release");
    return Worked(L"live video again after the still was released");
}

StepResult DemoSession::QuickSaveButton() {
    return QuickSave(L"the \"Quick\" button", &ClickQuick);
}

StepResult DemoSession::QuickSaveKey() {
    // Quick Save names its file by the second; a second one in the same
    // second would replace the first.
    harness::Pause(std::chrono::milliseconds(1100));
    return QuickSave(L"F2", &PressF2);
}

StepResult DemoSession::QuickSave(const std::wstring& how, bool (*press)(HWND main)) {
    const std::optional<std::wstring> folder =
        harness::ReadRegistryString(kSettingsKey, L"QuickCap");
    if (!folder)
        return Failed(L"the viewer's settings name no Quick Save folder");
    // Snapshot of the folder's JPEG files; any path not in it counts as written by this press.
    const std::vector<std::filesystem::path> before = harness::FilesIn(*folder, L".jpg");
    if (!press(main_))
        return Failed(how + L" did not reach the viewer");
    std::filesystem::path written;
    // WaitFor's result is not used: written stays empty if no new file shows within 20 s, and the
    // first new file found is taken.
    harness::WaitFor(
        [&] {
            for (const auto& file : harness::FilesIn(*folder, L".jpg")) {
                if (std::find(before.begin(), before.end(), file) == before.end()) {
                    written = file;
                    return true;
                }
            }
            return false;
        },
        kSlowTimeout);
    if (written.empty())
        return Failed(L"no new JPEG file in the Quick Save folder " + *folder);
    if (!harness::WaitForFile(written, 1024))
        return Failed(written.filename().wstring() + L" was not finished");
    std::error_code error;
    // The copy in the output folder replaces any file of the same name from an earlier run.
    std::filesystem::copy_file(written, settings_.outDir / written.filename(),
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error)
        return Failed(written.filename().wstring() + L" could not be copied to the output folder");
    // Quick Save stops live for the still and starts it again.
    if (!harness::WaitUntilIdle(main_, kSlowTimeout) || !PictureMoves(HalfPictureArea()))
        return Failed(written.filename().wstring() + L" written, but live video did not resume");
    // A size that cannot be read shows as 0 bytes.
    return Worked(how + L" wrote " + written.filename().wstring() + L" (" +
                  std::to_wstring(harness::FileSize(written).value_or(0)) + L" bytes) in " +
                  *folder);
}

StepResult DemoSession::VideoPanel() {
    // The Video Panel is recognised by its estimate control.
    HWND panel = Panel(IDC_REC_ESTIMATE);
    if (panel == nullptr)
        return Failed(L"the viewer has no Video Panel");
    if (!harness::Click(MainControl(IDC_MAIN_AVI)) || !harness::WaitForShown(panel, true))
        return Failed(L"the \"Avi\" button did not show the Video Panel");
    harness::WaitUntilIdle(panel);
    harness::Pause(kPaintSettle);
    const std::wstring shot = Screenshot(L"10-video-panel");
    // The estimate text is read from the panel and quoted in the detail.
    return Worked(L"the Video Panel in place of the control panel, estimate " +
                  Quoted(harness::WindowText(harness::Control(panel, IDC_REC_ESTIMATE))) + L": " +
                  shot);
}

StepResult DemoSession::Record() {
    HWND panel = Panel(IDC_REC_ESTIMATE);
    if (panel == nullptr || !harness::IsShown(panel))
        return Failed(L"the Video Panel is not shown");
    const std::filesystem::path file = settings_.outDir / L"recording.avi";
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    // Stamp and caption are set before Record; if they fail, this is only noted and the step goes
    // on.
    StampDateAndCaption(panel);
    if (!harness::Click(harness::Control(panel, IDC_REC_RECORD)))
        return Failed(L"the Record button did not take the click");
    HWND dialog =
        harness::WaitForDialog(viewer_.ProcessId(), harness::kSaveDialogTitle, kSlowTimeout);
    if (dialog == nullptr)
        return Failed(L"no save dialog for the recording appeared");
    if (!harness::AnswerSaveDialog(dialog, file.wstring()))
        return Failed(L"the save dialog did not take the file name");
    HWND clock = harness::Control(panel, IDC_REC_CLOCK);
    // The panel's clock must show exactly 00:00:05 within 20 s.
    if (!harness::WaitForText(clock, kRecordUntil, kSlowTimeout)) {
        return Failed(L"the recording clock did not reach " + kRecordUntil + L" (it shows " +
                      Quoted(harness::WindowText(clock)) + L"): " + Screenshot(L"11-recording"));
    }
    const std::wstring shot = Screenshot(L"11-recording");
    // The same button is clicked again to stop; the failure text calls it Stop.
    if (!harness::Click(harness::Control(panel, IDC_REC_RECORD)))
        return Failed(L"the Stop button did not take the click");
    // The viewer confirms the saved recording in a box titled "Capture Process".
    HWND done = harness::WaitForMessageBox(viewer_.ProcessId(), L"Capture Process", kSlowTimeout);
    if (done == nullptr)
        return Failed(L"no \"Capture Process\" message after Stop");
    harness::Pause(kPaintSettle);
    const std::wstring doneShot = Screenshot(L"12-recording-saved");
    log_.Note(L"the viewer said " + Quoted(harness::MessageBoxText(done)));
    harness::AnswerMessageBox(done);
    if (!harness::WaitForFile(file, 4096, kSlowTimeout))
        return Failed(L"no recording " + file.filename().wstring() + L" was written");
    return Worked(L"recorded " + kRecordUntil + L" into " + file.filename().wstring() + L" (" +
                  std::to_wstring(harness::FileSize(file).value_or(0)) + L" bytes): " + shot +
                  L", " + doneShot);
}

void DemoSession::StampDateAndCaption(HWND panel) {
    // Clicks the box, then asks its state with a 1 s timeout that gives up if the viewer hangs;
    // true only when the box ends up checked.
    const auto check = [&](int id) {
        HWND box = harness::Control(panel, id);
        DWORD_PTR state = BST_UNCHECKED;
        return harness::Click(box) &&
               SendMessageTimeoutW(box, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 1000, &state) != 0 &&
               state == BST_CHECKED;
    };
    if (!check(IDC_REC_TIME_STAMP))
        log_.Note(L"the date and time stamp could not be switched on; recording without it");
    if (!check(IDC_REC_CAPTION_ON) ||
        !harness::SetControlText(panel, IDC_REC_CAPTION, kRecordingCaption)) {
        log_.Note(L"the caption could not be set; recording without it");
    }
}

StepResult DemoSession::ExitViewer() {
    if (!harness::Click(MainControl(IDC_MAIN_EXIT)))
        return Failed(L"the \"Exit\" button did not take the click");
    if (!viewer_.WaitForExit(kSlowTimeout))
        return Failed(L"the viewer did not end within 20 s after \"Exit\"");
    // A missing exit code becomes 0xFFFFFFFF, so it fails the zero check.
    const DWORD code = viewer_.ExitCode().value_or(0xFFFFFFFF);
    if (code != 0)
        return Failed(L"the viewer ended with exit code " + std::to_wstring(code));
    return Worked(L"the viewer ended with exit code 0");
}

// Returns whether any box was found; Run treats that as a failure the viewer reported.
bool DemoSession::AnswerStrayMessageBoxes() {
    bool found = false;
    // A box may follow the one answered; a handful is plenty.
    for (int i = 0; i < 5; ++i) {
        HWND box = harness::FindAnyMessageBox(viewer_.ProcessId());
        if (box == nullptr)
            break;
        found = true;
        log_.Note(L"message box " + Quoted(harness::WindowText(box)) + L": " +
                  Quoted(harness::MessageBoxText(box)) + L" (" +
                  Screenshot(L"message-box-" + std::to_wstring(GetTickCount())) + L")");
        // OK is tried, then Cancel; if neither works, the loop ends instead of finding the same
        // box again.
        if (!harness::AnswerMessageBox(box, IDOK) && !harness::AnswerMessageBox(box, IDCANCEL))
            break;
    }
    return found;
}

// Each window is handled only when found: the save dialog is cancelled, the About box closed with
// OK, and the filters set back to normal before closing, then any boxes are answered.
void DemoSession::Tidy() {
    if (HWND dialog = harness::FindWindowOf(
            viewer_.ProcessId(), {.title = harness::kSaveDialogTitle, .className = L"#32770"})) {
        harness::AnswerDialog(dialog, IDCANCEL);
    }
    if (HWND about = harness::FindWindowOf(viewer_.ProcessId(), {.controlId = IDC_ABOUT_SKIN}))
        harness::Click(harness::Control(about, IDC_ABOUT_OK));
    if (HWND filters = harness::FindWindowOf(viewer_.ProcessId(), {.controlId = IDC_DIP_RESET})) {
        harness::Click(harness::Control(filters, IDC_DIP_NORMAL));
        harness::Click(harness::Control(filters, IDC_DIP_CLOSE));
    }
    AnswerStrayMessageBoxes();
}

// Returns the file name for the detail, or a note in its place, so callers can always append the
// result.
std::wstring DemoSession::Screenshot(const std::wstring& name) {
    const std::wstring file = name + L".bmp";
    if (!harness::SaveDesktopScreenshot(settings_.outDir / file))
        return L"(screenshot " + name + L" could not be taken)";
    return file;
}

// True once the area changes within 20 s.
bool DemoSession::PictureMoves(RECT area) const {
    return harness::ScreenWatch(area).WaitForChange(kSlowTimeout);
}

RECT DemoSession::HalfPictureArea() const {
    // The live picture lies at (45, 46) in the windowed layout, 640 x 512.
    return harness::ScreenRectOfClientArea(main_, {45, 46, 685, 558});
}

HWND DemoSession::MainControl(int id) const {
    return harness::Control(main_, id);
}

HWND DemoSession::Panel(int controlId) const {
    // Waits for a window of the viewer's process that holds the control, hidden ones included, so
    // callers check visibility themselves.
    return harness::WaitForWindowOf(viewer_.ProcessId(),
                                    {.controlId = controlId, .visibleOnly = false});
}

}  // namespace zvp::demo
