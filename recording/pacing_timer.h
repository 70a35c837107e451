// Wakes the recorder at millisecond-accurate instants through the system's
// multimedia timer. For as long as the object lives it holds the finest timer
// resolution the system offers (timeBeginPeriod); each Start schedules one
// event, started in its periodic form and killed by its own callback at the
// first firing, so every Start yields exactly one signal of the wake event.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <atomic>

// The multimedia timer calls, replaceable so that tests can play a system
// without timer capabilities or count the periods begun and ended.
struct MultimediaTimerApi {
    MMRESULT(WINAPI* getDevCaps)(LPTIMECAPS caps, UINT size);
    MMRESULT(WINAPI* beginPeriod)(UINT period);
    MMRESULT(WINAPI* endPeriod)(UINT period);
    MMRESULT(WINAPI* setEvent)
    (UINT delay, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR user, UINT kind);
    MMRESULT(WINAPI* killEvent)(UINT id);
};
const MultimediaTimerApi& SystemTimerApi();

class PacingTimer {
public:
    // requestedResolution is clamped to the system's range; 0 asks for the
    // finest. wakeEvent is signalled once per Start.
    PacingTimer(UINT requestedResolution, HANDLE wakeEvent,
                const MultimediaTimerApi& api = SystemTimerApi());
    // Kills a pending event and ends the resolution period begun.
    virtual ~PacingTimer();
    PacingTimer(const PacingTimer&) = delete;
    PacingTimer& operator=(const PacingTimer&) = delete;

    // Schedules the next wake delayMs from now. False when the system gives no
    // event (the previous identifier is then kept).
    bool Start(UINT delayMs, bool oneShot);
    // Cancels the pending event. False when there is none or the system
    // refuses; the identifier is then left as it was.
    bool Kill();

    UINT Resolution() const { return resolution_; }
    UINT TimerId() const { return timerId_.load(); }

private:
    static void CALLBACK OnTimer(UINT id, UINT message, DWORD_PTR user, DWORD_PTR, DWORD_PTR);
    // Kills the event `id`; clears timerId_ when it held that event.
    bool KillEvent(UINT id);

    const MultimediaTimerApi& api_;
    HANDLE wakeEvent_;
    UINT resolution_ = 0;
    // Written by the recorder's Start and by Kill on the timer thread or the
    // thread stopping a recording; at most one event is ever pending.
    std::atomic<UINT> timerId_{0};
};

// The deleter ViewerApp keeps with the timer it holds.
void DeletePacingTimer(PacingTimer* timer);
