// Tests that watch another thread (the program's user-interface thread, a
// worker) wait for a condition, never for a fixed time; every wait is bounded
// so a hung program fails its test instead of holding the run.
#pragma once

#include <windows.h>

#include <functional>

namespace test_support {

// Polls `done` every few milliseconds for up to `timeoutMs`; its last answer
// counts, so a condition that comes true at the deadline still does.
inline bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs = 10000) {
    const ULONGLONG end = ::GetTickCount64() + timeoutMs;
    while (!done()) {
        if (::GetTickCount64() > end) {
            return done();
        }
        ::Sleep(2);
    }
    return true;
}

}  // namespace test_support
