// The application's recording toggle and the end of a recording the recorder
// ended by itself: the recorder thread started or stopped, and the windows
// that follow the recording state told (the Video Panel goes busy or idle,
// the main window disables "Ctrl" while recording).
#pragma once

#include <functional>

#include "app/viewer_app.h"

// The parts the toggle drives; the program's are ProgramRecordingParts(),
// tests give their own.
struct RecordingToggleParts {
    // Starts the recorder thread; false when it could not be started.
    std::function<bool(ViewerApp&)> startRecorder;
    // Asks the recorder to finish and waits for it to end: bounded while it is
    // in the library, as long as the user reads its message once it has failed.
    std::function<void(ViewerApp&)> stopRecorder;
    // The recorder's side of an ended recording, run on the recorder thread:
    // recording off, its timers and thread handle let go, and the Video Panel
    // asked to go idle on its own thread.
    std::function<void(ViewerApp&)> endRecorder;
    // The Video Panel's busy (true) or idle look.
    std::function<void(bool recording)> showPanelState;
    // The main window's "Ctrl" button: disabled while recording.
    std::function<void(bool recording)> showMainState;
};

// Starts a recording when none runs and stops it otherwise, then passes the
// state that resulted to the panel and the main window. Runs on any thread.
void ToggleRecording(ViewerApp& app, const RecordingToggleParts& parts);
// A recording the recorder ended after a failure; runs on the recorder
// thread, so nothing here waits for the user-interface thread's windows.
void EndRecording(ViewerApp& app, const RecordingToggleParts& parts);

class MainWindow;
class RecordingDialog;

// The program's parts: the recorder thread, whose failures end the recording
// through EndRecording on these same parts, the Video Panel and the main
// window. Each must outlive the parts.
RecordingToggleParts ProgramRecordingParts(ViewerApp& app, RecordingDialog& panel,
                                           MainWindow& mainWindow);
