#include "app/recording_toggle.h"

#include "app/main_window.h"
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

RecordingToggleParts ProgramRecordingParts(ViewerApp& app, RecordingDialog& panel,
                                           MainWindow& mainWindow) {
    RecordingToggleParts parts{.stopRecorder = StopRecorder,
                               // Posts the idle state and the Record button's redraw to the panel:
                               // the user-interface thread may itself be waiting for this recorder
                               // in a stop.
                               .endRecorder = EndRecordingAfterFailure,
                               .showPanelState =
                                   [&app, &panel](bool recording) {
                                       if (app.recordWindow != nullptr) {
                                           panel.ShowRecordingState(recording);
                                       }
                                   },
                               // The recorder ends a recording on its own thread: the
                               // main window is then told rather than changed.
                               .showMainState =
                                   [&app, &mainWindow](bool recording) {
                                       if (app.mainWindow == nullptr) {
                                           return;
                                       }
                                       if (zvp::ui::OwnsWindow(app.mainWindow)) {
                                           mainWindow.SetRecordingState(recording);
                                       } else {
                                           PostMessageW(app.mainWindow,
                                                        zvp::ui::kRecordingStateMessage,
                                                        recording ? 1 : 0, 0);
                                       }
                                   }};
    RecorderEnvironment environment;
    environment.recordingEnded = [ended = parts](ViewerApp& viewer) {
        EndRecording(viewer, ended);
    };
    parts.startRecorder = [environment](ViewerApp& viewer) {
        return StartRecorderWith(viewer, environment);
    };
    return parts;
}
