// The splash: a borderless window holding one bitmap, shown in the middle of
// the work area while the viewer starts and waits for the camera.
#pragma once

#include <windows.h>

#include "ui/dialog.h"

class SplashWindow : public zvp::ui::Dialog {
public:
    // Creates dialog 136 (hidden); returns its window or null.
    HWND Create(HINSTANCE module, HWND owner);

protected:
    bool OnInit() override;
};
