// The main window: the skinned modal dialog that holds the live picture, the
// view and panel buttons, and owns start-up and shut-down.
#pragma once

#include <windows.h>

// Runs dialog 129 modally with no owner; returns when the program should end.
void RunMainWindow(HINSTANCE instance);
