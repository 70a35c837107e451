/*
 * Switches the system screen saver off only when it was on, and turns it back on once, through a
 * flag that exchange clears.
 */
#include "app/screen_saver.h"

#include <windows.h>

void SwitchScreenSaverOff(ViewerApp& app) {
    BOOL active = FALSE;
    if (::SystemParametersInfoW(SPI_GETSCREENSAVEACTIVE, 0, &active, 0) && active &&
        ::SystemParametersInfoW(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, 0)) {
        app.screenSaverSwitchedOff = 1;
    }
}

void RestoreScreenSaver(ViewerApp& app) {
    if (app.screenSaverSwitchedOff.exchange(0) != 0) {
        ::SystemParametersInfoW(SPI_SETSCREENSAVEACTIVE, TRUE, nullptr, 0);
    }
}
