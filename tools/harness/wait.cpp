/*
 * Bounded polling and sleeping for scenarios: WaitFor checks the condition every 20 milliseconds
 * against a steady-clock deadline, then asks once more after the deadline.
 */
#include "tools/harness/wait.h"

#include <windows.h>

namespace zvp::harness {

namespace {
constexpr Duration kPollInterval{20};
}

bool WaitFor(const std::function<bool()>& ready, Duration timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (ready())
            return true;
        Sleep(static_cast<DWORD>(kPollInterval.count()));
    }
    return ready();
}

void Pause(Duration duration) {
    Sleep(static_cast<DWORD>(duration.count()));
}

}  // namespace zvp::harness
