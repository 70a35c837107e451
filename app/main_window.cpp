// The main window's buttons, timers and mouse presses. Start-up and shut-down
// are in main_window_startup.cpp.
#include "app/main_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <optional>

#include "app/divided_picture.h"
#include "app/camera_link.h"
#include "app/live_control.h"
#include "app/live_services_win32.h"
#include "app/picture_menu.h"
#include "app/recording_toggle.h"
#include "app/still_operations.h"
#include "app/view_change.h"
#include "device/camera_commands.h"
#include "resources/resource_ids.h"
#include "ui/message_box.h"
#include "ui/program_messages.h"
#include "ui/skin_choice.h"
#include "ui/skin_painter.h"
#include "ui/window_layout.h"
#include "ui/window_thread.h"

namespace {

using zvp::ui::SkinButton;

// Each owner-drawn button's bitmaps, found by control id in OnDrawItem; the first seven entries
// have normal, pressed and disabled images, the last five only normal and pressed.
constexpr SkinButton kSkin[] = {
    {IDC_MAIN_QUAR, {IDB_MAIN_QUAR, IDB_MAIN_QUAR_PRESSED, IDB_MAIN_QUAR_DISABLED}},
    {IDC_MAIN_HALF, {IDB_MAIN_HALF, IDB_MAIN_HALF_PRESSED, IDB_MAIN_HALF_DISABLED}},
    {IDC_MAIN_FULL, {IDB_MAIN_FULL, IDB_MAIN_FULL_PRESSED, IDB_MAIN_FULL_DISABLED}},
    {IDC_MAIN_SCREEN, {IDB_MAIN_SCREEN, IDB_MAIN_SCREEN_PRESSED, IDB_MAIN_SCREEN_DISABLED}},
    {IDC_MAIN_CTRL, {IDB_MAIN_CTRL, IDB_MAIN_CTRL_PRESSED, IDB_MAIN_CTRL_DISABLED}},
    {IDC_MAIN_AVI, {IDB_MAIN_AVI, IDB_MAIN_AVI_PRESSED, IDB_MAIN_AVI_DISABLED}},
    {IDC_MAIN_QUICK, {IDB_MAIN_QUICK, IDB_MAIN_QUICK_PRESSED, IDB_MAIN_QUICK_DISABLED}},
    {IDC_MAIN_EXIT, {IDB_MAIN_EXIT, IDB_MAIN_EXIT_PRESSED}},
    {IDC_MAIN_MINIMIZE, {IDB_MAIN_MINIMIZE, IDB_MAIN_MINIMIZE_PRESSED}},
    {IDC_MAIN_CLOSE, {IDB_CLOSE, IDB_CLOSE_PRESSED}},
    {IDC_MAIN_OPTIONS, {IDB_MAIN_OPTIONS, IDB_MAIN_OPTIONS_PRESSED}},
    {IDC_MAIN_ABOUT, {IDB_MAIN_ABOUT, IDB_MAIN_ABOUT_PRESSED}},
};

// The buttons that choose the view.
constexpr int kViewButtons[] = {IDC_MAIN_QUAR, IDC_MAIN_HALF, IDC_MAIN_FULL, IDC_MAIN_SCREEN};

// A press this close to the top of the skinned window moves it.
constexpr int kDragStripHeight = 22;

// The panels hold whatever their Create returned, which can be null; skipping null keeps a missing
// window from being shown.
void ShowIfPresent(HWND window, int command) {
    if (window != nullptr) {
        zvp::ui::ShowWindowChecked(window, command);
    }
}

// Where the picture of the current view lies in the main window's client
// area, placed as the painters place it.
std::optional<zvp::PictureArea> PictureAreaNow(const ViewerApp& app, HWND main) {
    // The placement needs the current screen size, the picture area's size and the client height
    // (client.bottom, since the client rectangle starts at 0), the same inputs the painters place
    // the picture with.
    RECT client{};
    ::GetClientRect(main, &client);
    const zvp::ScreenSize screen{static_cast<uint32_t>(::GetSystemMetrics(SM_CXSCREEN)),
                                 static_cast<uint32_t>(::GetSystemMetrics(SM_CYSCREEN))};
    // Read once so that the placement and the area are computed for the same view.
    const uint8_t view = app.viewMode;
    const std::optional<zvp::Placement> placement = zvp::ComputePlacement(
        view, screen, {app.areaWidth.load(), app.areaHeight.load()}, client.bottom);
    // No placement means no picture to hit, so no menu is offered.
    if (!placement) {
        return std::nullopt;
    }
    return zvp::PictureAreaOf(view, *placement);
}

// The picture's menu for a WM_CONTEXTMENU at `position` (screen coordinates;
// both -1 when it came from the keyboard, and the menu then opens at the
// picture's top-left corner). False when the point is not on the picture:
// the skin and the panels have no menu of their own.
bool OfferPictureMenu(ViewerApp& app, LiveServices& live, HWND main, LPARAM position) {
    const std::optional<zvp::PictureArea> area = PictureAreaNow(app, main);
    if (!area) {
        return false;
    }
    // GET_X_LPARAM and GET_Y_LPARAM sign-extend, so the keyboard's -1 survives here rather than
    // becoming 65535.
    POINT at{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
    if (at.x == -1 && at.y == -1) {
        at = {area->left, area->top};
        ::ClientToScreen(main, &at);
    }
    // The hit test is in client coordinates, while `at` stays in screen coordinates for the menu
    // itself.
    POINT client = at;
    ::ScreenToClient(main, &client);
    if (!area->Contains(client.x, client.y)) {
        return false;
    }
    ShowPictureMenu(app, live, main, at);
    return true;
}

}  // namespace

// module_ is stored before the dialog runs because start-up and button painting load resources
// from it; RunModal returns only after EndDialog.
void MainWindow::Run(HINSTANCE module) {
    module_ = module;
    RunModal(module, IDD_MAIN, nullptr);
}

// Switching panels also sets the main buttons: the control panel disables "Ctrl" and enables "Avi"
// only at USB 2.0, and the recording dialog disables the view buttons, Quick Save and "Avi" and
// enables "Ctrl".
void MainWindow::ShowPanel(bool controlPanel) {
    const bool highSpeed = app_.highSpeed != 0;
    if (controlPanel) {
        app_.controlPanelShown = 1;
        app_.recordPanelShown = 0;
        ShowIfPresent(app_.recordWindow, SW_HIDE);
        ShowIfPresent(app_.controlPanelWindow, SW_SHOW);
        if (highSpeed) {
            zvp::ui::EnableControl(window(), IDC_MAIN_AVI, true);
        }
        // While a still is shown the view and Quick Save buttons are left in their current state.
        if (!app_.stillShown) {
            zvp::ui::EnableControl(window(), IDC_MAIN_CTRL, false);
            for (int id : kViewButtons) {
                zvp::ui::EnableControl(window(), id, true);
            }
            // Quick Save needs USB 2.0; at USB 1.1 it stays off for good.
            zvp::ui::EnableControl(window(), IDC_MAIN_QUICK, highSpeed);
        }
        return;
    }
    app_.recordPanelShown = 1;
    app_.controlPanelShown = 0;
    ShowIfPresent(app_.controlPanelWindow, SW_HIDE);
    ShowIfPresent(app_.recordWindow, SW_SHOW);
    if (highSpeed) {
        zvp::ui::EnableControl(window(), IDC_MAIN_AVI, false);
    }
    zvp::ui::EnableControl(window(), IDC_MAIN_CTRL, true);
    for (int id : kViewButtons) {
        zvp::ui::EnableControl(window(), id, false);
    }
    zvp::ui::EnableControl(window(), IDC_MAIN_QUICK, false);
}

void MainWindow::SetRecordingState(bool recording) {
    zvp::ui::EnableControl(window(), IDC_MAIN_CTRL, !recording);
}

// ShutDown runs before EndDialog so the panels still exist while live stops; its shutDown_ guard
// makes the later call from OnDestroy do nothing.
void MainWindow::End() {
    ShutDown();
    ::EndDialog(window(), 0);
}

// The requested view is stored first, then ChangeView is given a way to stop and restart live,
// here ToggleLive with its default stop limits.
void MainWindow::RequestView(uint8_t viewMode) {
    app_.requestedViewMode = viewMode;
    ChangeView(app_, [this] { return ToggleLive(app_, parts_.live); });
}

// Exit and the close button never get here: OnCommand ends the program for them first.
void MainWindow::OnClick(int id) {
    switch (id) {
        case IDC_MAIN_QUAR:
            RequestView(kViewQuarter);
            return;
        case IDC_MAIN_HALF:
            RequestView(kViewHalf);
            return;
        case IDC_MAIN_FULL:
            RequestView(kViewFull);
            return;
        case IDC_MAIN_SCREEN:
            RequestView(kViewScreen);
            return;
        case IDC_MAIN_QUICK:
            QuickSave(app_, parts_.live);
            return;
        case IDC_MAIN_CTRL:
            ShowPanel(true);
            return;
        case IDC_MAIN_AVI:
            ShowPanel(false);
            return;
        case IDC_MAIN_ABOUT:
            ShowIfPresent(app_.aboutWindow, SW_SHOW);
            return;
        case IDC_MAIN_OPTIONS:
            ShowIfPresent(app_.optionsWindow, SW_SHOW);
            return;
        case IDC_MAIN_MINIMIZE:
            zvp::ui::ShowWindowChecked(window(), SW_MINIMIZE);
            return;
        default:
            return;
    }
}

// True is returned even for an id not in kSkin, so no other handler paints it.
bool MainWindow::OnDrawItem(const DRAWITEMSTRUCT& item) {
    if (const zvp::ui::SkinBitmaps* skin = zvp::ui::FindSkinButton(kSkin, item.CtlID)) {
        zvp::ui::PaintSkinButton(module_, item, *skin);
    }
    return true;
}

bool MainWindow::OnTimer(UINT_PTR id) {
    // The end-program timer fires once: it is stopped before End so it cannot run the shut-down
    // again.
    if (id == zvp::ui::kEndProgramTimer) {
        zvp::ui::StopWindowTimer(window(), zvp::ui::kEndProgramTimer);
        End();
        return false;
    }
    if (id != zvp::ui::kMainStillTimer) {
        return false;
    }
    // The still timer is stopped on entry and restarted only at the end, so a slow exchange or
    // repaint cannot let ticks pile up.
    zvp::ui::StopWindowTimer(window(), zvp::ui::kMainStillTimer);
    // The camera status is polled only while a still is shown and no print is running.
    if (app_.stillShown && !app_.printBusy) {
        parts_.live.ExchangeStatus();
    }
    // On a control error the timer is not restarted, so polling ends with the report.
    if (app_.controlError) {
        parts_.live.DisableAllControls();
        ReportControlError(app_);
        return false;
    }
    if (app_.stillShown) {
        RepaintStill(app_, parts_.live);
    }
    zvp::ui::StartWindowTimer(window(), zvp::ui::kMainStillTimer, zvp::ui::kMainStillTimerPeriodMs);
    return false;
}

bool MainWindow::OnLeftButtonDown(LPARAM lParam) {
    // The pen, when it takes the press, is given it before any drag or picture command.
    if (pen_.Press(window(), lParam)) {
        return false;
    }
    const uint8_t view = app_.viewMode;
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    // Only the Half and Quarter views drag the window by a press in its top 22 pixels.
    if ((view == kViewHalf || view == kViewQuarter) &&
        zvp::ui::DragByTopStrip(window(), lParam, kDragStripHeight)) {
        return false;
    }
    // Picture commands apply only while recall selection is on in status word 2, live is running
    // and resend mode is off.
    if ((app_.status2 & zvp::status2::kRecallSelection) == 0 || app_.stillShown ||
        app_.resendMode) {
        return false;
    }
    // The screen size is the one measured at start-up layout; a command of 0 means the press hit
    // no part of the divided picture.
    const int command = DividedPictureCommand(view, screenWidth_, screenHeight_, x, y);
    if (command != 0 && app_.controlPanelWindow != nullptr) {
        ::SendMessageW(app_.controlPanelWindow, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    }
    return false;
}

// StartUp reports its own failures and ends the dialog itself, so true is returned either way.
bool MainWindow::OnInit() {
    StartUp();
    return true;
}

// Clicks only. Exit and the close button end the program; the other buttons
// are acted on and their command still goes on to the system.
bool MainWindow::OnCommand(int controlId, int notification) {
    // Only notification 0 (a click) is handled; other notifications from the buttons are passed
    // on.
    if (notification != 0) {
        return false;
    }
    if (controlId == IDC_MAIN_EXIT || controlId == IDC_MAIN_CLOSE) {
        End();
        return true;
    }
    OnClick(controlId);
    return false;
}

// Reached also after End; the shutDown_ guard makes this second call return at once.
void MainWindow::OnDestroy() {
    ShutDown();
}

INT_PTR MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // The pen gets the first look at every message; when it answers, the message goes no further.
    if (const std::optional<INT_PTR> answer = pen_.OnMessage(window(), message, wParam, lParam)) {
        return *answer;
    }
    switch (message) {
        case WM_CREATE: {
            // The panels' sliders are trackbars of the common controls.
            const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
            ::InitCommonControlsEx(&controls);
            return FALSE;
        }
        case WM_CONTEXTMENU:
            // TRUE only when the menu was shown on the picture; FALSE lets the system handle the
            // point.
            return OfferPictureMenu(app_, parts_.live, window(), lParam) ? TRUE : FALSE;
        case zvp::ui::kShowPostedMessage:
            zvp::ui::ShowPostedMessage(window(), lParam);
            return TRUE;
        case zvp::ui::kStopRecordingMessage:
            // Posted by the live services off the window thread; the toggle runs only while
            // recording is on, so the message can only stop a recording, never start one.
            if (app_.recordingOn) {
                ToggleRecording(app_, parts_.recording);
            }
            return TRUE;
        case zvp::ui::kDisableAllControlsMessage:
            // Now on the window thread, this call disables the controls directly instead of
            // posting again.
            parts_.live.DisableAllControls();
            return TRUE;
        case zvp::ui::kReportFailureMessage:
            // wParam carries which failure the live services posted: kStreamFailure or
            // kControlFailure.
            if (wParam == zvp::ui::kStreamFailure) {
                ReportStreamError(app_);
            } else {
                ReportControlError(app_);
            }
            return TRUE;
        case zvp::ui::kRecordingStateMessage:
            // A nonzero wParam means recording is on, which disables "Ctrl".
            SetRecordingState(wParam != 0);
            return TRUE;
        default:
            return FALSE;
    }
}
