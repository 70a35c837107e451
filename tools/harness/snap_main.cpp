// zvp_snap OUTPUT.bmp — writes what the (virtual) display shows as a 24-bit
// BMP file, for the scripted session of the run command.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>

#include "tools/harness/screenshot.h"

int main() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count != 2) {
        std::fputs("usage: zvp_snap OUTPUT.bmp\n", stderr);
        if (arguments != nullptr)
            LocalFree(arguments);
        return 2;
    }
    const bool saved = zvp::harness::SaveDesktopScreenshot(arguments[1]);
    LocalFree(arguments);
    if (!saved) {
        std::fputs("zvp_snap: the screenshot could not be taken or written\n", stderr);
        return 1;
    }
    return 0;
}
