// zvp_demo_session VIEWER.exe OUTPUT-FOLDER — the run command's scripted
// session: a short tour of the viewer with the virtual camera that leaves
// screenshots (BMP), the pictures and the recording it made, and session.log
// in the output folder. The camera is the one ZVP_VIRTUAL_CAMERA names
// (usb2 when unset). Exit code 0 when every step worked, 1 otherwise.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/demo_session/demo_session.h"
#include "tools/demo_session/session_log.h"

namespace {

std::wstring VirtualCamera() {
    wchar_t value[256] = {};
    const DWORD length = GetEnvironmentVariableW(L"ZVP_VIRTUAL_CAMERA", value, 256);
    if (length == 0 || length >= 256)
        return L"usb2";
    return value;
}

}  // namespace

int main() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count != 3) {
        std::fputs("usage: zvp_demo_session VIEWER.exe OUTPUT-FOLDER\n", stderr);
        if (arguments != nullptr)
            LocalFree(arguments);
        return 2;
    }
    zvp::demo::SessionSettings settings{
        .viewer = arguments[1], .outDir = arguments[2], .virtualCamera = VirtualCamera()};
    LocalFree(arguments);

    std::error_code error;
    std::filesystem::create_directories(settings.outDir, error);
    zvp::demo::SessionLog log(settings.outDir / L"session.log");
    if (!log.Opened())
        std::fputs("zvp_demo_session: session.log could not be written; logging here only\n",
                   stderr);
    const bool allWorked = zvp::demo::DemoSession(std::move(settings), log).Run();
    std::printf("%d steps worked, %d failed\n", log.Worked(), log.Failed());
    return allWorked ? 0 : 1;
}
