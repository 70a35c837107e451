// The program's composition root: every long-lived object of the viewer, made
// once in the order the program relies on (the application object first,
// then the camera, the picture service and the windows) and destroyed in
// reverse. Each window is handed its collaborators here; nothing else in the
// program reaches for them. Only the entry and the tests that run the viewer
// in-process use this header.
#pragma once

#include "app/live_services_win32.h"
#include "app/main_window.h"
#include "app/recording_toggle.h"
#include "app/viewer_app.h"
#include "device/about_box.h"
#include "device/camera_device.h"
#include "device/control_panel.h"
#include "device/mini_panel.h"
#include "device/splash_window.h"
#include "imaging/dip_dialog.h"
#include "imaging/image_processor.h"
#include "imaging/page_printer.h"
#include "recording/recording_dialog.h"
#include "settings/options_dialog.h"

class ProcessObjects {
public:
    ProcessObjects();
    ProcessObjects(const ProcessObjects&) = delete;
    ProcessObjects& operator=(const ProcessObjects&) = delete;

    ViewerApp app;
    zvp::CameraDevice camera;
    zvp::ImageProcessor imageProcessor;
    MainWindow mainWindow;
    SplashWindow splash;
    ControlPanel controlPanel;
    MiniPanel miniPanel;
    DipDialog dipDialog;
    AboutBox aboutBox;
    OptionsDialog optionsDialog;
    zvp::PagePrinter pagePrinter;
    RecordingDialog recordingDialog;
    // The recorder, the Video Panel and the main window as the recording
    // toggle drives them.
    RecordingToggleParts recording;
    // Made last so that it goes first: its end waits for status exchanges
    // still on their way, which use the camera and the application object.
    ProgramLiveServices live;
};

// The one set of the process, made before the entry runs and destroyed after
// it returns.
ProcessObjects& TheProcessObjects();

// Its parts that the tests running the viewer in-process work with.
ViewerApp& TheApp();
zvp::CameraDevice& TheCamera();
zvp::ImageProcessor& TheImageProcessor();
MainWindow& TheMainWindow();
