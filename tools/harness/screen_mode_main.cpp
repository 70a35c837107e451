// zvp_screen_mode WIDTH HEIGHT — changes the size of the screen it runs on,
// for scenarios in which the screen changes under a running program: started
// on a Wine virtual desktop, it resizes that desktop.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>

int main() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count != 3) {
        std::fputs("usage: zvp_screen_mode WIDTH HEIGHT\n", stderr);
        if (arguments != nullptr)
            LocalFree(arguments);
        return 2;
    }
    DEVMODEW mode{};
    mode.dmSize = sizeof(mode);
    mode.dmPelsWidth = static_cast<DWORD>(std::wcstoul(arguments[1], nullptr, 10));
    mode.dmPelsHeight = static_cast<DWORD>(std::wcstoul(arguments[2], nullptr, 10));
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    LocalFree(arguments);
    // Not stored in the registry: the next program on a new desktop gets the
    // size its desktop is made with.
    const LONG result = ChangeDisplaySettingsExW(nullptr, &mode, nullptr, 0, nullptr);
    if (result != DISP_CHANGE_SUCCESSFUL) {
        std::fprintf(stderr, "zvp_screen_mode: the change was refused (%ld)\n", result);
        return 1;
    }
    return 0;
}
