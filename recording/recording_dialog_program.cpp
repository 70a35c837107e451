// The program's Video Panel: on the one ViewerApp with the platform's
// services. Kept apart so that tests of the panel, which give it an
// application object of their own, do not link the program's.
#include "recording/recording_dialog.h"

RecordingDialog::RecordingDialog() : RecordingDialog(TheApp(), Services{}) {
    services_ = ProgramServices(app_);
}
