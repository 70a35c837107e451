/*
 * Rearranges the main window and its panels for a change of view. ChangeView stops live through
 * the toggle it is given, applies the new layout, records the view and starts live again. Half
 * gives a framed window with the control panel and buttons; Full and Screen share ShowPictureOnly,
 * which hides them and shows the mini panel and background.
 */
#include "app/view_change.h"

#include "app/startup_rules.h"
#include "app/view_rules.h"
#include "device/panel_services.h"
#include "resources/resource_ids.h"
#include "ui/window_layout.h"
#include "ui/window_thread.h"

namespace {

// The main-window buttons hidden for the Full and Screen views and shown again for Half; a button
// not listed here keeps its visibility across views.
constexpr int kMainButtons[] = {
    IDC_MAIN_QUAR,     IDC_MAIN_HALF,  IDC_MAIN_FULL,  IDC_MAIN_SCREEN,
    IDC_MAIN_CTRL,     IDC_MAIN_AVI,   IDC_MAIN_EXIT,  IDC_MAIN_QUICK,
    IDC_MAIN_MINIMIZE, IDC_MAIN_CLOSE, IDC_MAIN_ABOUT, IDC_MAIN_OPTIONS,
};

constexpr uint32_t kHalfAreaWidth = 640;
constexpr uint32_t kHalfAreaHeight = 512;
constexpr uint32_t kFullAreaWidth = 1280;
constexpr uint32_t kFullAreaHeight = 1024;

// The style change is applied by the move itself; the Half and Full moves
// leave the repainting to the invalidation that ends the view change.
constexpr UINT kQuietMove = SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOREDRAW;

void ShowButtons(HWND main, bool visible) {
    for (int id : kMainButtons) {
        zvp::ui::ShowControl(main, id, visible);
    }
}

// Null panels are skipped, so a layout can be applied before either panel window exists.
void ShowPanel(HWND panel, bool visible) {
    if (panel != nullptr) {
        zvp::ui::ShowWindowChecked(panel, visible ? SW_SHOW : SW_HIDE);
    }
}

// The control panel's "Mini" and "Half" lead out of the Full and Screen views.
void EnableViewExits(const ViewerApp& app, bool enabled) {
    if (app.controlPanelWindow != nullptr) {
        zvp::ui::EnableControl(app.controlPanelWindow, IDC_CP_MINI, enabled);
        zvp::ui::EnableControl(app.controlPanelWindow, IDC_CP_HALF, enabled);
    }
}

void LayOutHalf(ViewerApp& app, int screenWidth, int screenHeight) {
    HWND main = app.mainWindow;
    zvp::ui::ChangeFrameStyles(main, WS_DLGFRAME | WS_THICKFRAME, WS_BORDER);
    const ScreenPoint origin = HalfLayoutOrigin(screenWidth, screenHeight);
    ::SetWindowPos(main, nullptr, origin.x, origin.y, kHalfWindowWidth, kHalfWindowHeight,
                   kQuietMove);
    app.areaWidth = kHalfAreaWidth;
    app.areaHeight = kHalfAreaHeight;
    app.miniPanelShown = 0;
    app.controlPanelShown = 1;
    ShowPanel(app.miniPanelWindow, false);
    ShowPanel(app.controlPanelWindow, true);
    EnableViewExits(app, false);
    zvp::ui::ShowControl(main, IDC_MAIN_SKIN, true);
    zvp::ui::ShowControl(main, IDC_MAIN_BACKGROUND, false);
    ShowButtons(main, true);
}

// The part common to the Full and Screen layouts; the caller sets the window's frame and position
// before calling it.
void ShowPictureOnly(ViewerApp& app) {
    app.areaWidth = kFullAreaWidth;
    app.areaHeight = kFullAreaHeight;
    ShowPanel(app.controlPanelWindow, false);
    ShowPanel(app.miniPanelWindow, true);
    EnableViewExits(app, true);
    zvp::ui::ShowControl(app.mainWindow, IDC_MAIN_SKIN, false);
    zvp::ui::ShowControl(app.mainWindow, IDC_MAIN_BACKGROUND, true);
    ShowButtons(app.mainWindow, false);
}

void LayOutFull(ViewerApp& app, int screenWidth) {
    HWND main = app.mainWindow;
    zvp::ui::ChangeFrameStyles(main, 0, WS_CAPTION | WS_THICKFRAME | WS_MAXIMIZEBOX);
    const zvp::WindowBox box = zvp::FullViewWindow(screenWidth, ::GetSystemMetrics(SM_CYFULLSCREEN),
                                                   ::GetSystemMetrics(SM_CYCAPTION));
    ::SetWindowPos(main, nullptr, box.x, box.y, box.width, box.height, kQuietMove);
    ShowPictureOnly(app);
}

void LayOutScreen(ViewerApp& app, int screenWidth, int screenHeight) {
    HWND main = app.mainWindow;
    zvp::ui::ChangeFrameStyles(main, WS_CAPTION | WS_THICKFRAME, 0);
    // Unlike the Half and Full moves, this one omits SWP_NOREDRAW, so the window repaints in its
    // new box at once.
    const zvp::WindowBox box = zvp::ScreenViewWindow(screenWidth, screenHeight);
    ::SetWindowPos(main, nullptr, box.x, box.y, box.width, box.height,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    const zvp::WindowBox back = zvp::ScreenViewBackground(screenWidth, screenHeight);
    zvp::ui::PlaceControl(main, IDC_MAIN_BACKGROUND, {back.x, back.y, back.width, back.height},
                          true);
    app.miniPanelShown = 1;
    app.controlPanelShown = 0;
    ShowPictureOnly(app);
    // Only the Screen layout restarts the mini panel's hide timer, after the panel has been shown.
    RestartMiniPanelHideTimer(app);
}

}  // namespace

// Picks the layout with the primary screen's size in pixels; viewMode itself is not stored here,
// ChangeView does that.
void ApplyViewLayout(ViewerApp& app, uint8_t viewMode) {
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    switch (zvp::LayoutOfView(viewMode)) {
        case zvp::ViewLayout::Half:
            LayOutHalf(app, screenWidth, screenHeight);
            break;
        case zvp::ViewLayout::Full:
            LayOutFull(app, screenWidth);
            break;
        case zvp::ViewLayout::Screen:
            LayOutScreen(app, screenWidth, screenHeight);
            break;
    }
    if (app.highSpeed) {
        // Recording is offered beside the Half view only.
        zvp::ui::EnableControl(app.mainWindow, IDC_MAIN_AVI, viewMode == kViewHalf);
    }
}

// Returns true only when the view changed: an unchanged request, or a failed first toggle that
// stops live, leaves the layout and viewMode untouched and returns false.
bool ChangeView(ViewerApp& app, const std::function<bool()>& toggleLive) {
    const uint8_t requested = app.requestedViewMode;
    if (requested == app.viewMode) {
        return false;
    }
    if (!toggleLive()) {
        return false;
    }
    // The layout and viewMode change before live restarts, so the restarted pipeline plans its
    // strips from the new view.
    ApplyViewLayout(app, requested);
    app.viewMode = requested;
    // A failed restart has been reported and the program is closing; the new
    // layout stays as it is meanwhile.
    toggleLive();
    ::InvalidateRect(nullptr, nullptr, FALSE);
    return true;
}
