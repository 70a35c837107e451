// In-process window tests own the windows they drive: their thread has to
// dispatch what is posted to those windows (paints, timers, clicks) while it
// waits for something to show.
#pragma once

#include <windows.h>

namespace test_support {

// Dispatches everything waiting in this thread's queue.
inline void Pump() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

// Keeps dispatching this thread's messages for about `milliseconds`.
inline void PumpFor(DWORD milliseconds) {
    const DWORD start = ::GetTickCount();
    do {
        Pump();
        ::Sleep(10);
    } while (::GetTickCount() - start < milliseconds);
}

}  // namespace test_support
