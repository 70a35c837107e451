// The test kernel driver zvpcam_test.sys as a kernel service of the test
// prefix: copied into the system's drivers folder, registered, given its
// option words (the virtual camera's, in the REG_SZ value "Options" of its
// service key) and started; stopped and deleted again when the object goes.
// Wine ends services once no program of the prefix runs, so a test starts the
// driver itself, right before it uses it, and holds it while it runs.
#pragma once

#include <windows.h>

#include <string>

namespace zvp::harness {

inline constexpr wchar_t kTestDriverService[] = L"zvpcam_test";

class TestDriverService {
public:
    TestDriverService() = default;
    ~TestDriverService();
    TestDriverService(const TestDriverService&) = delete;
    TestDriverService& operator=(const TestDriverService&) = delete;

    // Installs and starts the driver at `driverPath` (a Windows path) with
    // `options`. A service of that name left behind by an earlier run is
    // removed first. False with *error describing the step that failed.
    bool Start(const std::wstring& driverPath, const std::wstring& options, std::wstring* error);
    // Stops and deletes the service; true when it is gone.
    bool Remove();

private:
    SC_HANDLE manager_ = nullptr;
};

// The build's driver as a path the test program can copy from.
std::wstring TestDriverPath();

}  // namespace zvp::harness
