// The program's Video Panel: on the one ViewerApp with the platform's
// services. Kept apart so that tests of the panel, which give it an
// application object of their own, do not link the program's.
#include "recording/recording_dialog.h"

#include "app/live_control.h"
#include "app/recording_toggle.h"

RecordingDialog::RecordingDialog() : RecordingDialog(TheApp(), Services{}) {
    services_ = ProgramServices();
    // The application's toggle, which also tells the main window; live
    // restarted from a shown still before a recording starts.
    services_.toggleRecording = [this] { ToggleRecording(app_); };
    services_.startLive = [this] { return ToggleLive(app_); };
}
