/*
 * Runs the control panel dialog: clicks, held-button drawing and timers become command words
 * queued through app_.QueueCommand, and the two status words decide which indicators are shown and
 * which buttons are enabled. Status words arrive through the StatusHandOver methods; from another
 * thread they are posted and applied later in OnMessage on the panel's thread. A number choice
 * takes two steps: a function button stores app_.panelFunction and enables the number buttons,
 * then a number click turns function and number into a command. Buttons that toggle live or start
 * a worker disable themselves first and are enabled again once that work reports back.
 */
#include "device/control_panel.h"

#include <utility>

#include "device/camera_commands.h"
#include "device/panel_layouts.h"
#include "device/panel_rules.h"
#include "resources/resource_ids.h"
#include "ui/program_messages.h"
#include "ui/held_button_draw.h"
#include "ui/skin_painter.h"
#include "ui/window_layout.h"
#include "ui/window_thread.h"

namespace {

using zvp::ui::kCaptureButtonsBackMessage;
using zvp::ui::kIrisReadingTimer;
using zvp::ui::kNumberChoiceTimer;
using zvp::ui::kStatus1Message;
using zvp::ui::kStatus2Message;
using zvp::ui::kStatus2RulesMessage;
using zvp::ui::kZoomReadingTimer;

// Main window buttons that the panel enables and disables.
constexpr int kMainViewButtons[] = {IDC_MAIN_QUAR, IDC_MAIN_HALF, IDC_MAIN_FULL, IDC_MAIN_SCREEN};

// The number buttons are taken to have consecutive ids from IDC_CP_NUMBER1; OnClick's range test
// and every loop over them compute ids as IDC_CP_NUMBER1 + i.
constexpr int kNumberButtons = 8;

// A null window counts as not visible, so a DIP window that was never created is treated like a
// hidden one.
bool IsVisible(HWND window) {
    return window != nullptr && ::IsWindowVisible(window);
}

}  // namespace

ControlPanel::ControlPanel(ViewerApp& app, PanelServices services)
    : app_(app), services_(std::move(services)) {}

HWND ControlPanel::Create(HINSTANCE module, HWND owner) {
    module_ = module;
    return CreateModeless(module, IDD_CONTROL_PANEL, owner);
}

// held_ is sized from the same rules table, so a rule's index is its button's index in held_; a
// control with no rule is never held.
bool ControlPanel::Held(int controlId) const {
    const auto rules = zvp::ControlPanelHeldButtons();
    for (size_t i = 0; i < rules.size(); ++i) {
        if (rules[i].controlId == controlId) {
            return held_.Held(i);
        }
    }
    return false;
}

bool ControlPanel::OnLeftButtonDown(LPARAM position) {
    zvp::ui::DragByTopStrip(window(), position, zvp::kControlPanelDragStrip);
    return true;
}

// Only showing calls OnShown; false leaves the message unhandled, so the default handling still
// runs.
bool ControlPanel::OnShowWindow(bool shown, LPARAM) {
    if (shown) {
        OnShown();
    }
    return false;
}

void ControlPanel::OnDestroy() {
    // Undoes OnInit's install of this panel, so the camera exchange stops handing status words to
    // a panel whose window is gone.
    if (services_.installStatusHandOver) {
        services_.installStatusHandOver(nullptr);
    }
}

INT_PTR ControlPanel::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kStatus1Message:
            // wParam carries the current word and lParam the previous one, as UpdateStatus1 posted
            // them.
            ApplyStatus1(static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam));
            return TRUE;
        case kStatus2Message:
            ApplyStatus2(static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam));
            return TRUE;
        case kStatus2RulesMessage:
            // Posted while live ran; a still shown since keeps its own enabling.
            if (!app_.stillShown) {
                // UpdateStatus2Live posts only status2, so lParam is 0 here and unused.
                ApplyStatus2Rules(static_cast<uint32_t>(wParam));
            }
            return TRUE;
        case kCaptureButtonsBackMessage:
            EnableCaptureButtons();
            return TRUE;
        default:
            return FALSE;
    }
}

bool ControlPanel::OnInit() {
    if (module_ == nullptr) {
        // When the dialog was not made through Create, module_ is still null and is taken from the
        // window instead.
        module_ = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(window(), GWLP_HINSTANCE));
    }
    app_.controlPanelWindow = window();
    zvp::ui::SetWindowTextChecked(window(), L"Control Panel");
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    ::MoveWindow(window(), (screenWidth - 975) / 2 + 730, (screenHeight - 758) / 2,
                 zvp::kControlPanelWidth, zvp::kControlPanelHeight, FALSE);
    zvp::ui::PlaceControls(window(), zvp::ControlPanelLayout(), true);

    for (int id : {IDC_CP_APER_ON, IDC_CP_HZ75, IDC_CP_LAMP_LOWER, IDC_CP_LAMP_NONE}) {
        Show(id, false);
    }
    // Hides every control whose id lies from IDC_CP_HINT_PRESET_EXE to IDC_CP_DIVIDED, so the
    // hints and the divided indicator must form one run of ids.
    for (int id = IDC_CP_HINT_PRESET_EXE; id <= IDC_CP_DIVIDED; ++id) {
        Show(id, false);
    }
    Show(IDC_CP_STRIP_EMPTY, true);
    Show(IDC_CP_LAMP_UPPER, true);
    Show(IDC_CP_USB11, !app_.highSpeed);

    // The number buttons wait for a number choice to open; save and print stay off until a still
    // is captured.
    for (int i = 0; i < kNumberButtons; ++i) {
        Enable(IDC_CP_NUMBER1 + i, false);
    }
    for (int id :
         {IDC_CP_FREE, IDC_CP_SHIFT, IDC_CP_MINI, IDC_CP_HALF, IDC_CP_FILE_SAVE, IDC_CP_PRINT}) {
        Enable(id, false);
    }
    // At full speed the DIP button stays off; ShowLiveState applies the same rule.
    if (!app_.highSpeed) {
        Enable(IDC_CP_DIP, false);
    }
    if (services_.installStatusHandOver) {
        // Installed last, so a status word handed over from now on finds the controls placed and
        // set.
        services_.installStatusHandOver(this);
    }
    return true;
}

void ControlPanel::OnShown() {
    // Close enables the main window's Ctrl button again.
    zvp::ui::EnableControl(app_.mainWindow, IDC_MAIN_CTRL, false);
    ::InvalidateRect(window(), nullptr, TRUE);
}

bool ControlPanel::OnTimer(UINT_PTR timer) {
    switch (timer) {
        case kNumberChoiceTimer:
            // Clearing panelFunction before closing ends the choice for good; CloseNumberChoice
            // alone keeps the function for the picture grid.
            app_.panelFunction = zvp::kFunctionNone;
            CloseNumberChoice();
            return true;
        case kZoomReadingTimer:
            // The reading timers fire once: each stops itself and clears the reading it kept on
            // show.
            zvp::ui::StopWindowTimer(window(), kZoomReadingTimer);
            app_.zoomShown = 0;
            return true;
        case kIrisReadingTimer:
            zvp::ui::StopWindowTimer(window(), kIrisReadingTimer);
            app_.irisShown = 0;
            return true;
        default:
            return true;
    }
}

bool ControlPanel::OnDrawItem(const DRAWITEMSTRUCT& item) {
    const int id = static_cast<int>(item.CtlID);
    // Runs for every drawn item before painting, so each redraw of a held button can queue its
    // stop and start.
    DriveHeldButton(item);
    if (id == IDC_CP_CAPTURE) {
        zvp::ui::PaintSkinButton(module_, item, zvp::ControlPanelCaptureSkin(app_.stillShown != 0));
        return true;
    }
    if (const zvp::ui::SkinBitmaps* skin = zvp::ui::FindSkinButton(zvp::ControlPanelSkins(), id)) {
        zvp::ui::PaintSkinButton(module_, item, *skin);
    }
    return true;
}

// A held button is driven by how the system draws it: selected while the
// mouse holds it down, redrawn unselected when it is let go. A repaint while
// it is held therefore sends the stop and the start again; the mailbox keeps
// only the start.
void ControlPanel::DriveHeldButton(const DRAWITEMSTRUCT& item) {
    const auto rules = zvp::ControlPanelHeldButtons();
    for (size_t i = 0; i < rules.size(); ++i) {
        const zvp::HeldButtonRule& rule = rules[i];
        if (rule.controlId != static_cast<int>(item.CtlID)) {
            continue;
        }
        // Draw compares this drawing with the button's held state; a repaint while held yields
        // both steps, and the release is handled first so the stop is queued before the new start
        // and the motion keeps running.
        const zvp::ui::HeldButtonSteps steps = held_.Draw(i, zvp::ui::HeldDrawOf(item));
        if (steps.release) {
            Queue(zvp::StopMotionCommand());
            KeepHeldReadingAfterRelease(app_, rule.reading);
        }
        if (steps.press) {
            Queue(rule.startCommand);
            ShowHeldReading(app_, rule.reading);
        }
        return;
    }
}

void ControlPanel::OnClick(int controlId) {
    // Number buttons map to 1 to 8: IDC_CP_NUMBER3 gives 3.
    if (controlId >= IDC_CP_NUMBER1 && controlId <= IDC_CP_NUMBER8) {
        SendNumber(controlId - IDC_CP_NUMBER1 + 1);
        return;
    }
    switch (controlId) {
        case IDC_CP_PRESET_EXE:
            return ChooseFunction(zvp::kFunctionPresetExecute);
        case IDC_CP_PRESET_SAVE:
            return ChooseFunction(zvp::kFunctionPresetSave);
        case IDC_CP_IMAGE_SAVE:
            return ChooseFunction(zvp::kFunctionImageSave);
        case IDC_CP_RECALL:
            return ChooseFunction(zvp::kFunctionImageRecall);
        case IDC_CP_DIV2:
            return ChooseFunction(zvp::kFunctionImageDivide);
        case IDC_CP_CAPTURE:
            return CaptureOrRelease();
        case IDC_CP_FILE_SAVE:
            return StartWorker(false);
        case IDC_CP_PRINT:
            return StartWorker(true);
        case IDC_CP_MINI:
            return SwitchToMiniPanel();
        case IDC_CP_HALF:
            app_.requestedViewMode = kViewHalf;
            // The view change is only requested here; without a changeView service the request
            // stays unapplied.
            if (services_.changeView) {
                services_.changeView();
            }
            return;
        case IDC_CP_DIP:
            if (app_.dipWindow != nullptr) {
                zvp::ui::ShowWindowChecked(app_.dipWindow, SW_SHOW);
            }
            return;
        case IDC_CP_CLOSE:
            return Close();
        default:
            break;
    }
    // Free also ends any open number choice before its own command is looked up.
    if (controlId == IDC_CP_FREE) {
        CloseNumberChoice();
    }
    // ClickCommand picks the word from the control and both current status words; no command means
    // the click does nothing.
    const auto command = zvp::ClickCommand(controlId, app_.status1, app_.status2);
    if (!command) {
        return;
    }
    Queue(*command);
    // Only on a full-speed link does a command that changes the picture format set resendMode.
    if (!app_.highSpeed && zvp::ChangesPictureFormat(*command)) {
        app_.resendMode = 1;
    }
}

void ControlPanel::ChooseFunction(uint8_t function) {
    app_.panelFunction = function;
    // Opening with the timeout means an unanswered choice is cancelled after kNumberChoiceMs (5000
    // ms) by OnTimer.
    OpenNumberChoice(true);
}

void ControlPanel::OpenNumberChoice(bool withTimeout) {
    // Stopping the timer first lets a second function press start a full wait again.
    zvp::ui::StopWindowTimer(window(), kNumberChoiceTimer);
    for (int id : zvp::NumberHints()) {
        Show(id, false);
    }
    Show(IDC_CP_DIVIDED, false);
    const uint8_t function = app_.panelFunction;
    // A hint of 0 means the function has none to show.
    if (const int hint = zvp::NumberHint(function)) {
        Show(hint, true);
    }
    const bool aboveFour = zvp::TakesNumbersAboveFour(function);
    for (int i = 0; i < kNumberButtons; ++i) {
        // Numbers 1 to 4 are always enabled; with aboveFour false, IDC_CP_NUMBER5 to
        // IDC_CP_NUMBER8 (i = 4 to 7) stay disabled.
        Enable(IDC_CP_NUMBER1 + i, i < 4 || aboveFour);
    }
    if (withTimeout) {
        zvp::ui::StartWindowTimer(window(), kNumberChoiceTimer, kNumberChoiceMs);
    }
}

// The chosen function stays in panelFunction: the picture grid of the main
// window sends numbers after the choice has closed.
void ControlPanel::CloseNumberChoice() {
    zvp::ui::StopWindowTimer(window(), kNumberChoiceTimer);
    for (int i = 0; i < kNumberButtons; ++i) {
        Enable(IDC_CP_NUMBER1 + i, false);
    }
    for (int id : zvp::NumberHints()) {
        Show(id, false);
    }
    // Taking the focus would activate the panel over the main window; it
    // only moves within the panel while the panel is the active window.
    if (::GetActiveWindow() == window()) {
        ::SetFocus(Item(IDC_CP_CAPTURE));
    }
}

void ControlPanel::SendNumber(int n) {
    // With no function chosen or an unusable number NumberCommand gives nothing, and the choice
    // still closes.
    if (const auto command = zvp::NumberCommand(app_.panelFunction, n)) {
        Queue(*command);
        if (!app_.highSpeed && zvp::ChangesPictureFormat(*command)) {
            app_.resendMode = 1;
        }
    }
    CloseNumberChoice();
    // Re-applies the words already held, so indicators and message strip are redrawn without
    // waiting for the next status.
    ApplyStatus1(app_.status1, app_.lastStatus1);
    ApplyStatus2(app_.status2, app_.lastStatus2);
}

void ControlPanel::CaptureOrRelease() {
    // Both panels' capture buttons go off during the toggle, so neither can start a second one.
    Enable(IDC_CP_CAPTURE, false);
    zvp::ui::EnableControl(app_.miniPanelWindow, IDC_MINI_CAPTURE, false);
    if (!services_.toggleLive || !services_.toggleLive()) {
        return;  // the failure is being reported; the buttons stay off
    }
    // After a successful toggle stillShown tells which way it went: a still makes save and print
    // usable and starts the main window's still timer, live undoes both.
    if (app_.stillShown) {
        Enable(IDC_CP_FILE_SAVE, true);
        Enable(IDC_CP_PRINT, true);
        if (app_.mainWindow != nullptr) {
            zvp::ui::StartWindowTimer(app_.mainWindow, zvp::ui::kMainStillTimer,
                                      zvp::ui::kMainStillTimerPeriodMs);
        }
    } else {
        Enable(IDC_CP_FILE_SAVE, false);
        Enable(IDC_CP_PRINT, false);
        if (app_.mainWindow != nullptr) {
            zvp::ui::StopWindowTimer(app_.mainWindow, zvp::ui::kMainStillTimer);
        }
    }
    Enable(IDC_CP_CAPTURE, true);
    zvp::ui::EnableControl(app_.miniPanelWindow, IDC_MINI_CAPTURE, true);
}

void ControlPanel::StartWorker(bool print) {
    // Capture, print and save come back only through kCaptureButtonsBackMessage, which the
    // worker's end posts.
    Enable(IDC_CP_CAPTURE, false);
    Enable(IDC_CP_PRINT, false);
    Enable(IDC_CP_FILE_SAVE, false);
    const auto& start = print ? services_.startPrint : services_.startSave;
    if (start) {
        start();
    }
}

void ControlPanel::SwitchToMiniPanel() {
    app_.controlPanelShown = 0;
    zvp::ui::ShowWindowChecked(window(), SW_HIDE);
    if (app_.miniPanelWindow != nullptr) {
        zvp::ui::ShowWindowChecked(app_.miniPanelWindow, SW_SHOW);
    }
    // The mini panel takes over, and its hide timer starts again.
    RestartMiniPanelHideTimer(app_);
}

void ControlPanel::Close() {
    zvp::ui::EnableControl(app_.mainWindow, IDC_MAIN_CTRL, true);
    // Only the low four bits of viewMode name the view; in full view the mini panel replaces this
    // one, otherwise the panel is just hidden.
    if ((app_.viewMode & 15) == kViewFull) {
        app_.miniPanelShown = 1;
        app_.controlPanelShown = 0;
        if (app_.miniPanelWindow != nullptr) {
            zvp::ui::ShowWindowChecked(app_.miniPanelWindow, SW_SHOW);
        }
    }
    zvp::ui::ShowWindowChecked(window(), SW_HIDE);
}

bool ControlPanel::OnOwnThread() const {
    // True when the calling thread is the one that owns the panel's window.
    return ::GetWindowThreadProcessId(window(), nullptr) == ::GetCurrentThreadId();
}

void ControlPanel::UpdateStatus1() {
    // Without a window the update is dropped; a posted update carries the words as they are now,
    // so a later change of app_ does not alter it.
    if (window() == nullptr) {
        return;
    }
    if (OnOwnThread()) {
        ApplyStatus1(app_.status1, app_.lastStatus1);
    } else {
        ::PostMessageW(window(), kStatus1Message, app_.status1, app_.lastStatus1);
    }
}

void ControlPanel::UpdateStatus2() {
    if (window() == nullptr) {
        return;
    }
    if (OnOwnThread()) {
        ApplyStatus2(app_.status2, app_.lastStatus2);
    } else {
        ::PostMessageW(window(), kStatus2Message, app_.status2, app_.lastStatus2);
    }
}

void ControlPanel::UpdateStatus2Live() {
    if (window() == nullptr) {
        return;
    }
    if (OnOwnThread()) {
        ApplyStatus2Rules(app_.status2);
    } else {
        ::PostMessageW(window(), kStatus2RulesMessage, app_.status2, 0);
    }
}

void ControlPanel::ApplyStatus1(uint32_t status1, uint32_t last) {
    for (const zvp::Status1Group& group : zvp::Status1Groups()) {
        // XOR finds the bits that changed; a group none of whose bits changed is left as it
        // stands.
        if (((status1 ^ last) & group.bits) == 0) {
            continue;
        }
        // In a changed group every control but the chosen one is hidden; a choice of 0 hides them
        // all.
        const int chosen = group.choose(status1);
        for (int id : group.controls) {
            if (id != chosen) {
                Show(id, false);
            }
        }
        if (chosen != 0) {
            Show(chosen, true);
        }
    }
}

void ControlPanel::ApplyStatus2(uint32_t status2, uint32_t last) {
    // The strip is rebuilt on each call: everything hidden, the empty strip shown, then rotation
    // and memory shown over it when not 0.
    for (int id : zvp::MessageStripControls()) {
        Show(id, false);
    }
    Show(IDC_CP_STRIP_EMPTY, true);
    const zvp::Status2Strip strip = zvp::ChooseStatus2Strip(status2);
    // The freeze indicator is swapped only when the frozen bit differs between the two words.
    if ((status2 ^ last) & zvp::status2::kFrozen) {
        Show(strip.freezeIndicator == IDC_CP_FREEZE_ON ? IDC_CP_FREEZE_OFF : IDC_CP_FREEZE_ON,
             false);
        Show(strip.freezeIndicator, true);
    }
    if (strip.rotation != 0) {
        Show(strip.rotation, true);
    }
    if (strip.memory != 0) {
        Show(strip.memory, true);
    }
}

void ControlPanel::ApplyStatus2Rules(uint32_t status2) {
    // The recall choice opens before the buttons are set, and KeepsNumberChoice may close any
    // choice again at the end.
    if (zvp::OpensRecallChoice(status2)) {
        app_.panelFunction = zvp::kFunctionImageRecall;
        OpenNumberChoice(false);
    }
    for (int id : zvp::Status2GovernedButtons()) {
        Enable(id, zvp::EnabledByStatus2(id, status2));
    }
    if (!zvp::KeepsNumberChoice(status2)) {
        CloseNumberChoice();
    }
}

void ControlPanel::ShowLiveState(bool live) {
    // The main window's view buttons are left alone while the record panel is shown.
    if (!app_.recordPanelShown) {
        for (int id : kMainViewButtons) {
            zvp::ui::EnableControl(app_.mainWindow, id, live);
        }
        if (app_.highSpeed) {
            zvp::ui::EnableControl(app_.mainWindow, IDC_MAIN_QUICK, live);
        }
    }
    // A DIP window on show keeps the DIP button as it is.
    if (!IsVisible(app_.dipWindow)) {
        Enable(IDC_CP_DIP, live && app_.highSpeed);
    }
    Enable(IDC_CP_FILE_SAVE, !live);
    Enable(IDC_CP_PRINT, !live);
    Enable(IDC_CP_CAPTURE, live);
    Enable(IDC_CP_FREQ, live);
    if (app_.viewMode & 1) {
        Enable(IDC_CP_HALF, live);
    }
    // Live: the camera's status2 decides the camera buttons; a still ends any number choice and
    // disables every camera control.
    if (!app_.stillShown) {
        ApplyStatus2Rules(app_.status2);
        return;
    }
    if (app_.panelFunction != zvp::kFunctionNone) {
        CloseNumberChoice();
    }
    for (int id : zvp::CameraControls()) {
        Enable(id, false);
    }
}

void ControlPanel::EnableCaptureButtons() {
    Enable(IDC_CP_CAPTURE, true);
    Enable(IDC_CP_FILE_SAVE, true);
    Enable(IDC_CP_PRINT, true);
}

void ControlPanel::Queue(uint32_t command) {
    app_.QueueCommand(command);
}

void ControlPanel::Enable(int controlId, bool enabled) {
    zvp::ui::EnableControl(window(), controlId, enabled);
}

void ControlPanel::Show(int controlId, bool visible) {
    zvp::ui::ShowControl(window(), controlId, visible);
}
