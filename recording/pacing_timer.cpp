#include "recording/pacing_timer.h"

#include <algorithm>

const MultimediaTimerApi& SystemTimerApi() {
    static const MultimediaTimerApi api{timeGetDevCaps, timeBeginPeriod, timeEndPeriod,
                                        timeSetEvent, timeKillEvent};
    return api;
}

PacingTimer::PacingTimer(UINT requestedResolution, HANDLE wakeEvent, const MultimediaTimerApi& api)
    : api_(api), wakeEvent_(wakeEvent) {
    TIMECAPS caps{};
    if (api_.getDevCaps(&caps, sizeof caps) != TIMERR_NOERROR) {
        return;
    }
    resolution_ = std::clamp(requestedResolution, caps.wPeriodMin, caps.wPeriodMax);
    api_.beginPeriod(resolution_);
}

PacingTimer::~PacingTimer() {
    Kill();
    if (resolution_ != 0) {
        api_.endPeriod(resolution_);
        resolution_ = 0;
    }
}

bool PacingTimer::Start(UINT delayMs, bool oneShot) {
    // The user data is this object, so the callback needs no global to find
    // the timer it has to kill and the event it has to signal.
    const MMRESULT id =
        api_.setEvent(delayMs, resolution_, &PacingTimer::OnTimer,
                      reinterpret_cast<DWORD_PTR>(this), oneShot ? TIME_ONESHOT : TIME_PERIODIC);
    if (id == 0) {
        return false;
    }
    timerId_.store(id);
    return true;
}

bool PacingTimer::Kill() {
    return KillEvent(timerId_.load());
}

bool PacingTimer::KillEvent(UINT id) {
    if (api_.killEvent(id) != TIMERR_NOERROR) {
        return false;
    }
    // Only clear the identifier this call killed: a Start racing with a stop
    // request keeps the one it stored.
    UINT expected = id;
    timerId_.compare_exchange_strong(expected, 0);
    return true;
}

void CALLBACK PacingTimer::OnTimer(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    auto* timer = reinterpret_cast<PacingTimer*>(user);
    // The event that fired, by the identifier the system gives: on a busy
    // machine it may fire before Start has stored it, and a periodic event
    // left alive would go on firing, even after this object is gone.
    timer->KillEvent(id);
    SetEvent(timer->wakeEvent_);
}

void DeletePacingTimer(PacingTimer* timer) {
    delete timer;
}
