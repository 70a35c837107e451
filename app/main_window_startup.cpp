// Start-up and shut-down of the viewer, run by the main window: open the
// camera behind a splash, learn its bus speed, lay the window out, create the
// panels and start live video; and, at the end, the same in reverse.
#include "app/main_window.h"

#include <cstdlib>

#include "app/input_hooks.h"
#include "app/camera_link.h"
#include "app/live_control.h"
#include "app/live_services_win32.h"
#include "app/recording_toggle.h"
#include "app/screen_saver.h"
#include "app/startup_rules.h"
#include "app/view_rules.h"
#include "device/about_box.h"
#include "device/camera_device.h"
#include "device/control_panel.h"
#include "device/mini_panel.h"
#include "device/splash_window.h"
#include "device/still_workers.h"
#include "imaging/dip_dialog.h"
#include "recording/recording_dialog.h"
#include "settings/options_dialog.h"
#include "resources/resource_ids.h"
#include "ui/message_box.h"
#include "ui/window_layout.h"
#include "ui/window_thread.h"

namespace {

using zvp::ui::CodedMessage;
using zvp::ui::MessageIcon;

constexpr char kCameraBaseName[] = "ZVP4170KRA";

constexpr CodedMessage kCameraNotFound{L"Error (AHL00001)", kUsbProblemText,
                                       MessageIcon::Exclamation};
constexpr CodedMessage kCameraLinkFailed{L"Error (AWN00003)", kUsbProblemText,
                                         MessageIcon::Exclamation};
constexpr CodedMessage kScreenTooSmall{
    L"ERROR (AWN00002)", L"프로그램이 실행되기 위해서는 최소 1024x720 이상의 해상도가 필요합니다. ",
    MessageIcon::Stop};
constexpr CodedMessage kScreenCramped{
    L"WARNING (AWN00001)",
    L"전체 화면 보기에서 영상의 일부분이 보이지 않습니다.\n전체 영상을 보기 위해서는 최소 "
    L"1280x1024 이상의 해상도가 필요합니다. ",
    MessageIcon::Exclamation};

constexpr wchar_t kHighSpeedTitle[] = L"ZVP View Panel - USB2.0 High Speed Mode";
constexpr wchar_t kFullSpeedTitle[] = L"ZVP View Panel - USB1.1 Full Speed Mode";

constexpr DWORD kSplashLingerMs = 100;
// How long the end of the program waits for a Save As or print worker that
// still reads the still: a save dialog the user is answering, or a print
// job still being spooled.
constexpr DWORD kStillWorkersEndWaitMs = 60000;

constexpr zvp::ui::ControlPlacement kHalfLayout[] = {
    {IDC_MAIN_SKIN, {0, 0, 728, 650}},     {IDC_MAIN_QUAR, {80, 589, 60, 44}},
    {IDC_MAIN_HALF, {146, 589, 60, 44}},   {IDC_MAIN_FULL, {212, 589, 60, 44}},
    {IDC_MAIN_SCREEN, {278, 589, 60, 44}}, {IDC_MAIN_QUICK, {394, 589, 60, 44}},
    {IDC_MAIN_AVI, {460, 589, 60, 44}},    {IDC_MAIN_CTRL, {526, 589, 60, 44}},
    {IDC_MAIN_EXIT, {592, 589, 60, 44}},   {IDC_MAIN_ABOUT, {1, 1, 14, 19}},
    {IDC_MAIN_OPTIONS, {638, 3, 45, 15}},  {IDC_MAIN_MINIMIZE, {696, 1, 15, 19}},
    {IDC_MAIN_CLOSE, {712, 1, 15, 19}},
};

void HideAtOnce(HWND window) {
    if (window != nullptr) {
        zvp::ui::ShowWindowChecked(window, SW_HIDE);
    }
}

void DestroyAndForget(HWND* window) {
    if (*window != nullptr && ::IsWindow(*window)) {
        ::DestroyWindow(*window);
    }
    *window = nullptr;
}

}  // namespace

bool MainWindow::FindCamera() {
    if (parts_.camera.FindDeviceByBaseName(kCameraBaseName) != 0) {
        return true;
    }
    app_.cameraReady = 0;
    app_.controlError = kControlOpenFailed;
    zvp::ui::ShowCodedMessage(window(), kCameraNotFound);
    return false;
}

void MainWindow::ShowSplash() {
    zvp::ui::ShowWindowChecked(window(), SW_HIDE);
    app_.splashWindow = parts_.splash.Create(module_, window());
    if (app_.splashWindow != nullptr) {
        zvp::ui::ShowWindowChecked(app_.splashWindow, SW_SHOW);
        // The camera wait blocks this thread: paint the splash now.
        ::UpdateWindow(app_.splashWindow);
    }
}

void MainWindow::CloseSplash(bool pause) {
    if (app_.splashWindow == nullptr) {
        return;
    }
    zvp::ui::ShowWindowChecked(app_.splashWindow, SW_HIDE);
    if (pause) {
        ::Sleep(kSplashLingerMs);
    }
    ::DestroyWindow(app_.splashWindow);
    app_.splashWindow = nullptr;
}

bool MainWindow::InitialiseCameraLink() {
    app_.cameraReady = 1;
    const DWORD pauseMs = ReadyPollPauseMs(std::getenv(kReadyPollVariable));
    const bool ready =
        WaitForCameraReady([this] { return SendCommandOnce(app_, parts_.camera, kStatus1Query); },
                           [pauseMs] { ::Sleep(pauseMs); });
    if (!ready) {
        app_.cameraReady = 0;
        app_.controlError = kControlNotReady;
        return false;
    }
    parts_.live.SendCommand(kStatus1Query);

    const int speed = parts_.camera.QueryUsbSpeed();
    if (speed == -1) {
        return false;
    }
    app_.highSpeed = speed == 1 ? 1 : 0;
    zvp::ui::SetWindowTextChecked(window(), app_.highSpeed ? kHighSpeedTitle : kFullSpeedTitle);
    return true;
}

void MainWindow::LayOutHalfView() {
    zvp::ui::ChangeFrameStyles(window(), WS_DLGFRAME | WS_THICKFRAME, WS_BORDER);

    screenWidth_ = ::GetSystemMetrics(SM_CXSCREEN);
    screenHeight_ = ::GetSystemMetrics(SM_CYSCREEN);
    app_.lastScreenWidth = static_cast<uint32_t>(screenWidth_);
    app_.lastScreenHeight = static_cast<uint32_t>(screenHeight_);
    const ScreenPoint origin = HalfLayoutOrigin(screenWidth_, screenHeight_);
    windowX_ = origin.x;
    windowY_ = origin.y;
    ::SetWindowPos(window(), nullptr, windowX_, windowY_, kHalfWindowWidth, kHalfWindowHeight,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);

    zvp::ui::PlaceControls(window(), kHalfLayout, false);
    // The picture background is placed once here for the Full view too, which
    // only shows it: there it must cover the whole picture window.
    const zvp::WindowBox back = zvp::ScreenViewBackground(screenWidth_, screenHeight_);
    zvp::ui::PlaceControl(window(), IDC_MAIN_BACKGROUND, {back.x, back.y, back.width, back.height},
                          false);
    zvp::ui::ShowControl(window(), IDC_MAIN_SKIN, true);
    zvp::ui::ShowControl(window(), IDC_MAIN_BACKGROUND, false);
    ::SendMessageW(window(), WM_SETICON, ICON_BIG,
                   reinterpret_cast<LPARAM>(::LoadIconW(module_, MAKEINTRESOURCEW(IDI_APP))));
}

void MainWindow::CreatePanels() {
    HWND owner = window();
    app_.miniPanelWindow = parts_.miniPanel.Create(module_, owner);
    HideAtOnce(app_.miniPanelWindow);
    app_.controlPanelWindow = parts_.controlPanel.Create(module_, owner);
    HideAtOnce(app_.controlPanelWindow);
    app_.dipWindow = parts_.dipDialog.Create(module_, owner);
    HideAtOnce(app_.dipWindow);
    app_.aboutWindow = parts_.aboutBox.Create(module_, owner);
    HideAtOnce(app_.aboutWindow);
    app_.optionsWindow = parts_.optionsDialog.Create(module_, owner);
    HideAtOnce(app_.optionsWindow);
    app_.recordWindow = parts_.recordingDialog.Create(module_, owner);
    HideAtOnce(app_.recordWindow);
}

void MainWindow::StartLiveVideo() {
    app_.CreatePipelineEvents();
    app_.stillShown = 0;
    app_.viewMode = kViewHalf;
    app_.requestedViewMode = kViewHalf;
    app_.liveRunning = 0;
    if (!app_.highSpeed) {
        // Quick Save and recording need the full frame rate of USB 2.0.
        zvp::ui::EnableControl(window(), IDC_MAIN_QUICK, false);
        zvp::ui::EnableControl(window(), IDC_MAIN_AVI, false);
        zvp::ui::EnableControl(app_.miniPanelWindow, IDC_MINI_DIP, false);
    }
    ToggleLive(app_, parts_.live);
}

void MainWindow::StartUp() {
    app_.mainWindow = window();
    if (!FindCamera()) {
        End();
        return;
    }
    ShowSplash();
    if (!InitialiseCameraLink()) {
        CloseSplash(false);
        zvp::ui::ShowCodedMessage(window(), kCameraLinkFailed);
        End();
        return;
    }
    LayOutHalfView();
    const ScreenFit fit = CheckScreen(screenWidth_, screenHeight_);
    if (fit == ScreenFit::TooSmall) {
        CloseSplash(false);
        zvp::ui::ShowCodedMessage(window(), kScreenTooSmall);
        End();
        return;
    }
    InstallInputHooks(
        app_,
        {.controlPanel = parts_.controlPanel, .miniPanel = parts_.miniPanel, .live = parts_.live});
    CreatePanels();
    CloseSplash(true);
    StartLiveVideo();
    zvp::ui::ShowWindowChecked(window(), SW_SHOW);
    if (app_.controlPanelWindow != nullptr) {
        zvp::ui::ShowWindowChecked(app_.controlPanelWindow, SW_SHOW);
    }
    if (fit == ScreenFit::Cramped) {
        zvp::ui::ShowCodedMessage(window(), kScreenCramped);
    }
}

void MainWindow::DestroyPanels() {
    DestroyAndForget(&app_.miniPanelWindow);
    DestroyAndForget(&app_.controlPanelWindow);
    DestroyAndForget(&app_.dipWindow);
    DestroyAndForget(&app_.aboutWindow);
    DestroyAndForget(&app_.optionsWindow);
    DestroyAndForget(&app_.recordWindow);
}

// Runs when the dialog is ended, before the system tears the window down: the
// system destroys owned windows before their owner hears WM_DESTROY, and the
// panels must still exist while live stops and go in their own order.
void MainWindow::ShutDown() {
    if (shutDown_) {
        return;
    }
    shutDown_ = true;
    if (app_.recordingOn) {
        ToggleRecording(app_, parts_.recording);
    }
    if (app_.liveRunning) {
        ToggleLive(app_, parts_.live);
    }
    // Live may have ended on its own after a failure, with reader A still
    // reporting it.
    AwaitReaderAThread(app_, LiveStopLimits{}.readerExitMs);
    app_.stillShown = 0;
    if (app_.streamError == 0 && app_.controlError == 0 && app_.cameraReady == 1) {
        parts_.live.SendCommand(kEndOfUse);
    }
    if (AwaitStillWorkers(app_, kStillWorkersEndWaitMs)) {
        FreeLockedBuffer(app_.stillBits);
    }
    // Otherwise a worker that outlived the wait still reads the still: it is
    // left to the end of the process rather than freed under it.
    app_.stillBits = nullptr;
    app_.stillMemory = nullptr;
    FreeLockedBuffer(app_.previewBits);
    app_.previewBits = nullptr;
    app_.previewMemory = nullptr;
    DestroyPanels();
    RestoreScreenSaver(app_);
    RemoveInputHooks(app_);
    if (app_.instanceMutex != nullptr) {
        ::CloseHandle(app_.instanceMutex);
        app_.instanceMutex = nullptr;
    }
    ::PostQuitMessage(0);
}
