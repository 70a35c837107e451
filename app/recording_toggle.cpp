#include "app/recording_toggle.h"

#include "app/camera_link.h"
#include "app/main_window.h"
#include "app/process_objects.h"
#include "recording/avi_encoder_thread.h"
#include "recording/recorder_control.h"
#include "recording/recording_dialog.h"
#include "ui/program_messages.h"
#include "ui/window_thread.h"

void ToggleRecording(ViewerApp& app, const RecordingToggleParts& parts) {
    if (app.recordingOn) {
        parts.stopRecorder(app);
    } else {
        parts.startRecorder(app);
    }
    // The state that resulted: a recorder that could not start leaves it off.
    const bool recording = app.recordingOn != 0;
    parts.showPanelState(recording);
    parts.showMainState(recording);
}

void EndRecording(ViewerApp& app, const RecordingToggleParts& parts) {
    parts.endRecorder(app);
    parts.showMainState(false);
}

RecordingToggleParts ProgramRecordingParts() {
    return {.startRecorder = StartRecorder,
            .stopRecorder = StopRecorder,
            // Posts the idle state and the Record button's redraw to the
            // panel: the user-interface thread may itself be waiting for
            // this recorder in a stop.
            .endRecorder = EndRecordingAfterFailure,
            .showPanelState =
                [](bool recording) {
                    if (TheApp().recordWindow != nullptr) {
                        TheRecordingDialog().ShowRecordingState(recording);
                    }
                },
            // The recorder ends a recording on its own thread: the main window
            // is then told rather than changed.
            .showMainState =
                [](bool recording) {
                    HWND mainWindow = TheApp().mainWindow;
                    if (mainWindow == nullptr) {
                        return;
                    }
                    if (zvp::ui::OwnsWindow(mainWindow)) {
                        TheMainWindow().SetRecordingState(recording);
                    } else {
                        PostMessageW(mainWindow, zvp::ui::kRecordingStateMessage, recording ? 1 : 0,
                                     0);
                    }
                }};
}

void ToggleRecording(ViewerApp& app) {
    ToggleRecording(app, ProgramRecordingParts());
}

void EndRecording(ViewerApp& app) {
    EndRecording(app, ProgramRecordingParts());
}

void ConnectRecording() {
    SetRecordingEndedOperation([](ViewerApp& app) { EndRecording(app); });
    SetRecordPanelDisable([] { TheRecordingDialog().DisableAll(); });
}
