#include "app/process_objects.h"

#include "app/live_control.h"
#include "app/panels_program.h"
#include "app/still_operations.h"

namespace {

// The Video Panel on the platform's services, with the application's
// recording toggle, which also tells the main window, and live restarted from
// a shown still before a recording starts.
RecordingDialog::Services VideoPanelServices(ViewerApp& app, const RecordingToggleParts& recording,
                                             ProgramLiveServices& live) {
    RecordingDialog::Services services = RecordingDialog::ProgramServices();
    services.toggleRecording = [&app, &recording] { ToggleRecording(app, recording); };
    services.startLive = [&app, &live] { return ToggleLive(app, live); };
    return services;
}

ProcessObjects theProcessObjects;

}  // namespace

// Members declared later than the one being made are only referred to here,
// never used: the windows act on them once the program runs.
ProcessObjects::ProcessObjects()
    : mainWindow(app, {.camera = camera,
                       .live = live,
                       .splash = splash,
                       .controlPanel = controlPanel,
                       .miniPanel = miniPanel,
                       .dipDialog = dipDialog,
                       .aboutBox = aboutBox,
                       .optionsDialog = optionsDialog,
                       .recordingDialog = recordingDialog,
                       .recording = recording}),
      controlPanel(app, ProgramPanelServices(app, live, pagePrinter)),
      miniPanel(app, ProgramPanelServices(app, live, pagePrinter)),
      dipDialog(app),
      optionsDialog(app),
      recordingDialog(app, VideoPanelServices(app, recording, live)),
      recording(ProgramRecordingParts(app, recordingDialog, mainWindow)),
      live(app, camera, imageProcessor,
           {.showLiveState =
                [this](bool on) { ShowPanelsLiveState(app, controlPanel, miniPanel, on); },
            .toggleRecording = [this] { ToggleRecording(app, recording); },
            .captureFullStill = [this] { return CaptureFullStill(app, live); },
            .disableRecordPanel = [this] { recordingDialog.DisableAll(); }}) {}

ProcessObjects& TheProcessObjects() {
    return theProcessObjects;
}
ViewerApp& TheApp() {
    return theProcessObjects.app;
}
zvp::CameraDevice& TheCamera() {
    return theProcessObjects.camera;
}
zvp::ImageProcessor& TheImageProcessor() {
    return theProcessObjects.imageProcessor;
}
MainWindow& TheMainWindow() {
    return theProcessObjects.mainWindow;
}
