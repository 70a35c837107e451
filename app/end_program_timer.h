// Timer 2 of the main window: it ends the program 100 ms after a failure has
// been reported. Failures are found on pipeline and status threads as well as
// on the window's own thread, and SetTimer only works on a window of the
// calling thread, so arming it goes through here.
#pragma once

#include <windows.h>

#include "ui/program_messages.h"

// On the window's thread the timer is set; on any other thread the caller
// waits the delay and posts the timer's message to the window instead.
void ArmEndProgramTimer(HWND mainWindow);
