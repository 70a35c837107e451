// The main window: the skinned modal dialog (129) that holds the live picture,
// the row of view and panel buttons and the small title-bar buttons. Its
// initialisation is the program's start-up, its end the program's shut-down,
// and timer 2 ends the program after a fatal camera error.
#pragma once

#include <windows.h>

#include "app/live_services_win32.h"
#include "app/pen_input.h"
#include "app/recording_toggle.h"
#include "app/viewer_app.h"
#include "ui/dialog.h"

namespace zvp {
class CameraDevice;
}  // namespace zvp
class AboutBox;
class ControlPanel;
class DipDialog;
class MiniPanel;
class OptionsDialog;
class RecordingDialog;
class SplashWindow;

// What the main window works with: the camera it opens, the live services
// its start-up, timer and buttons run, the windows it creates and destroys,
// and the recording toggle its shut-down stops a recording with. The
// program's composition root gives them; each outlives the window.
struct MainWindowParts {
    zvp::CameraDevice& camera;
    ProgramLiveServices& live;
    SplashWindow& splash;
    ControlPanel& controlPanel;
    MiniPanel& miniPanel;
    DipDialog& dipDialog;
    AboutBox& aboutBox;
    OptionsDialog& optionsDialog;
    RecordingDialog& recordingDialog;
    const RecordingToggleParts& recording;
};

class MainWindow : public zvp::ui::Dialog {
public:
    MainWindow(ViewerApp& app, MainWindowParts parts) : app_(app), parts_(parts) {}

    // Runs dialog 129 modally with no owner; returns when the program should end.
    void Run(HINSTANCE module);

    // The panel beside the picture: the control panel (true) or the recording
    // dialog (false). Used by the "Ctrl" and "Avi" buttons.
    void ShowPanel(bool controlPanel);
    // While recording, "Ctrl" is disabled so the recording dialog stays up.
    void SetRecordingState(bool recording);

protected:
    bool OnInit() override;
    bool OnCommand(int controlId, int notification) override;
    bool OnDrawItem(const DRAWITEMSTRUCT& item) override;
    bool OnTimer(UINT_PTR id) override;
    bool OnLeftButtonDown(LPARAM position) override;
    void OnDestroy() override;
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Start-up (main_window_startup.cpp); a failure is reported and ends the
    // dialog.
    void StartUp();
    bool FindCamera();
    void ShowSplash();
    void CloseSplash(bool pause);
    bool InitialiseCameraLink();
    void LayOutHalfView();
    void CreatePanels();
    void StartLiveVideo();
    // Shut-down, once, before the window goes (main_window_startup.cpp).
    void ShutDown();
    void DestroyPanels();
    // Ends the modal dialog after running the shut-down.
    void End();

    // A view button: asks for `viewMode` and runs the view change.
    void RequestView(uint8_t viewMode);
    // A click on one of the window's own buttons.
    void OnClick(int id);

    ViewerApp& app_;
    const MainWindowParts parts_;
    HINSTANCE module_ = nullptr;
    // Measured by the start-up layout.
    int32_t screenWidth_ = 0;
    int32_t screenHeight_ = 0;
    int32_t windowX_ = 0;
    int32_t windowY_ = 0;
    bool shutDown_ = false;
    // Drawing on the picture with the mouse, while the pen is on.
    PenInput pen_{app_, parts_.live};
};
