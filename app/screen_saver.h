// The system screen saver while the viewer runs: live video keeps it from
// starting over the picture, and the end of the program gives the user back
// what they had. A user who had it off finds it off; a program that never
// showed live (a refused start) leaves it alone.
#pragma once

#include "app/viewer_app.h"

// Switches the screen saver off if it is on, and remembers that it did.
void SwitchScreenSaverOff(ViewerApp& app);
// Switches it back on if SwitchScreenSaverOff switched it off.
void RestoreScreenSaver(ViewerApp& app);
