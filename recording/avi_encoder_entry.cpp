// The recorder thread's entry for the program: the one ViewerApp and the
// program's environment. Kept apart so that tests of the recorder, which run
// it on an application object of their own, do not link the program's.
#include "app/process_objects.h"
#include "recording/avi_encoder_thread.h"

DWORD WINAPI AviEncoderThread(LPVOID) {
    return RunAviEncoder(TheApp(), ProgramRecorderEnvironment());
}
