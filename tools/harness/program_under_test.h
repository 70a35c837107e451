// Starts the viewer (or any program) as a child process for a scenario, with
// the environment the scenario chooses, and makes sure it never outlives the
// test: a program still running when its ProgramUnderTest goes is terminated.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/harness/unique_handle.h"
#include "tools/harness/wait.h"

namespace zvp::harness {

// A Wine virtual desktop of its own size for the program, so that it sees a
// screen smaller (or larger) than the test run's display.
struct VirtualDesktop {
    std::wstring name;
    int width = 0;
    int height = 0;
};

struct LaunchOptions {
    // Value of ZVP_VIRTUAL_CAMERA for the child ("usb2", "usb1,ready=500", ...).
    // Unset, the variable is removed so the program looks for the real driver.
    std::optional<std::wstring> virtualCamera = L"usb2";
    // Further variables, set (or replaced) in the child's environment.
    std::vector<std::pair<std::wstring, std::wstring>> environment;
    // Current folder of the child; empty keeps the test's own.
    std::wstring workingDirectory;
    // The command line after the program's name (the viewer takes none; the
    // harness's tools do), quoted as the program expects.
    std::wstring arguments;
    // Runs the program on a virtual desktop (Wine's explorer /desktop). Its
    // windows are found, read and clicked as usual; real keys, the real mouse
    // and screenshots reach only the test run's own desktop.
    std::optional<VirtualDesktop> desktop;
};

// Turns the build's path of an executable into one the program can be started
// from. Under Wine the Unix root is drive Z:, so "/a/b.exe" becomes
// "Z:\a\b.exe"; a path that is already a Windows path is kept.
std::wstring WindowsPathFromBuildPath(const char* buildPath);

class ProgramUnderTest {
public:
    ProgramUnderTest() = default;
    ~ProgramUnderTest();
    ProgramUnderTest(const ProgramUnderTest&) = delete;
    ProgramUnderTest& operator=(const ProgramUnderTest&) = delete;

    // Starts `executable` with `options`. Fails when a program is already
    // started by this object or the process cannot be created.
    bool Start(const std::wstring& executable, const LaunchOptions& options = {});

    DWORD ProcessId() const { return processId_; }
    bool IsRunning() const;

    // Waits until the program has finished starting: it has waited for input
    // once and has painted its windows. A modal dialog is shown once more by
    // the system the first time its message queue runs empty, and a window
    // minimised before that comes straight back; a user is never that quick,
    // a scenario is, so it waits for this before it acts on a new program.
    bool WaitUntilSettled(Duration timeout = kDefaultTimeout) const;

    // Waits for the program to end by itself; false when it still runs.
    bool WaitForExit(Duration timeout = kDefaultTimeout);
    // The exit code once the program has ended; nothing while it runs.
    std::optional<DWORD> ExitCode() const;

    // Ends the program at once (exit code 0xDEAD) and waits for it to go,
    // with its virtual desktop if it has one.
    bool Terminate();

private:
    UniqueHandle process_;
    DWORD processId_ = 0;
    UniqueHandle desktopProcess_;
};

// The calling process's environment with `options` applied, as the
// double-NUL-terminated block that CreateProcessW takes.
std::wstring BuildEnvironmentBlock(const LaunchOptions& options);

}  // namespace zvp::harness
