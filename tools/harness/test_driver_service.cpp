/*
 * Installs the test kernel driver as a demand-start service through the service control manager,
 * and removes it again. Start opens the manager once and keeps it in manager_. It then clears any
 * leftover service of the same name, copies the driver file into the system drivers folder,
 * creates the service, writes its Options registry value, and starts it while waiting for it to
 * run. Remove and the destructor stop and delete the service through the same helper and then
 * close the manager, so Start can be called again afterwards.
 */
#include "tools/harness/test_driver_service.h"

#include "tools/harness/program_under_test.h"
#include "tools/harness/wait.h"

namespace zvp::harness {
namespace {

// Each change of service state is polled for up to 20 seconds.
constexpr Duration kServiceTimeout{20000};

std::wstring Failed(const wchar_t* step) {
    // Appends the thread's last error code to the name of the step.
    return std::wstring(step) + L" failed with error " + std::to_wstring(GetLastError());
}

DWORD StateOf(SC_HANDLE service) {
    SERVICE_STATUS status{};
    // A failed query yields 0, which is none of the SERVICE_* states that callers wait for.
    return QueryServiceStatus(service, &status) ? status.dwCurrentState : 0;
}

// Stops and deletes the named service if it exists; true when none is left.
bool RemoveService(SC_HANDLE manager) {
    SC_HANDLE service = OpenServiceW(manager, kTestDriverService, SERVICE_ALL_ACCESS);
    if (!service) {
        // A service that does not exist counts as removed; any other failure to open it does not.
        return GetLastError() == ERROR_SERVICE_DOES_NOT_EXIST;
    }
    SERVICE_STATUS status{};
    // The result of the stop request is ignored. For a service that is already stopped, the wait
    // below sees a state other than running or stop-pending at once.
    ControlService(service, SERVICE_CONTROL_STOP, &status);
    WaitFor(
        [&] {
            return StateOf(service) != SERVICE_STOP_PENDING && StateOf(service) != SERVICE_RUNNING;
        },
        kServiceTimeout);
    // DeleteService only marks the service for deletion. It goes away once its handles are closed,
    // which is why the code then waits until it can no longer be opened.
    DeleteService(service);
    CloseServiceHandle(service);
    return WaitFor(
        [&] {
            SC_HANDLE left = OpenServiceW(manager, kTestDriverService, SERVICE_QUERY_STATUS);
            if (left) {
                CloseServiceHandle(left);
            }
            return left == nullptr;
        },
        kServiceTimeout);
}

}  // namespace

std::wstring TestDriverPath() {
    return WindowsPathFromBuildPath(ZVP_TEST_DRIVER_PATH);
}

TestDriverService::~TestDriverService() {
    Remove();
}

bool TestDriverService::Start(const std::wstring& driverPath, const std::wstring& options,
                              std::wstring* error) {
    if (!manager_) {
        manager_ = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
        if (!manager_) {
            *error = Failed(L"OpenSCManager");
            return false;
        }
    }
    if (!RemoveService(manager_)) {
        *error = L"an earlier test driver service could not be removed";
        return false;
    }
    // The copy goes to this 32-bit program's system folder (the 32-bit one of
    // a 64-bit prefix), which is where the 32-bit device host finds drivers
    // registered under "system32\drivers".
    wchar_t system[MAX_PATH];
    wchar_t windows[MAX_PATH];
    // Each call returns 0 on failure.
    if (!GetSystemDirectoryW(system, MAX_PATH) || !GetWindowsDirectoryW(windows, MAX_PATH)) {
        *error = Failed(L"finding the system folders");
        return false;
    }
    const std::wstring file = std::wstring(L"\\drivers\\") + kTestDriverService + L".sys";
    // This fails harmlessly when the folder already exists; any real problem shows up in
    // CopyFileW.
    CreateDirectoryW((std::wstring(system) + L"\\drivers").c_str(), nullptr);
    // FALSE lets the copy overwrite a file left by an earlier run.
    if (!CopyFileW(driverPath.c_str(), (system + file).c_str(), FALSE)) {
        *error = Failed((L"copying " + driverPath).c_str());
        return false;
    }
    const std::wstring registered = std::wstring(windows) + L"\\system32" + file;
    SC_HANDLE service =
        CreateServiceW(manager_, kTestDriverService, kTestDriverService, SERVICE_ALL_ACCESS,
                       SERVICE_KERNEL_DRIVER, SERVICE_DEMAND_START, SERVICE_ERROR_IGNORE,
                       registered.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!service) {
        *error = Failed(L"CreateService");
        return false;
    }
    const std::wstring key =
        std::wstring(L"System\\CurrentControlSet\\Services\\") + kTestDriverService;
    const LSTATUS written =
        RegSetKeyValueW(HKEY_LOCAL_MACHINE, key.c_str(), L"Options", REG_SZ, options.c_str(),
                        static_cast<DWORD>((options.size() + 1) * sizeof(wchar_t)));
    if (written != ERROR_SUCCESS) {
        // RegSetKeyValueW returns its error instead of setting the last error, so it is stored
        // here for Failed to read.
        SetLastError(written);
        *error = Failed(L"writing the driver's options");
        CloseServiceHandle(service);
        return false;
    }
    const bool started =
        StartServiceW(service, 0, nullptr) &&
        WaitFor([&] { return StateOf(service) == SERVICE_RUNNING; }, kServiceTimeout);
    if (!started) {
        *error = Failed((L"starting the driver with \"" + options + L"\"").c_str());
    }
    // Only the handle is closed here; the service stays registered until Remove.
    CloseServiceHandle(service);
    return started;
}

bool TestDriverService::Remove() {
    if (!manager_) {
        return true;
    }
    const bool removed = RemoveService(manager_);
    CloseServiceHandle(manager_);
    manager_ = nullptr;
    return removed;
}

}  // namespace zvp::harness
