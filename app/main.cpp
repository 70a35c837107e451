// Program entry: one copy at a time, then the main window as a modal dialog
// whose message loop is the program's main loop. The objects it runs were
// made and wired by the composition root before the entry.
#include <windows.h>

#include "app/process_objects.h"
#include "device/camera_port_choice.h"
#include "ui/message_box.h"

namespace {

constexpr wchar_t kInstanceMutexName[] = L"4170A_RAVOZARER";

constexpr zvp::ui::CodedMessage kAlreadyRunning{
    L"Error (AWN00001)",
    L"프로그램이 이미 실행중이거나 종료중입니다. \n잠시후에 다시 시도해 보세요. \n다른 ZVP "
    L"프로그램 시리즈가 실행중이면 프로그램을 종료하시기 바라며 \n프로그램이 비정상적으로 "
    L"종료된 경우, USB 코드를 뽑았다가 다시 연결해보시기 바랍니다.   ",
    zvp::ui::MessageIcon::Stop};

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    ProcessObjects& program = TheProcessObjects();
    ViewerApp& app = program.app;
    // The mutex is released only at the very end of shut-down, so a copy
    // started while the first is still closing is refused as well.
    app.instanceMutex = CreateMutexW(nullptr, FALSE, kInstanceMutexName);
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        zvp::ui::ShowCodedMessage(nullptr, kAlreadyRunning);
        CloseHandle(app.instanceMutex);
        app.instanceMutex = nullptr;
        return 0;
    }
    if (!zvp::InstallCameraPortFromEnvironment(program.camera)) {
        CloseHandle(app.instanceMutex);
        app.instanceMutex = nullptr;
        return 0;
    }
    program.mainWindow.Run(instance);
    return 0;
}
