// The worker threads that carry CameraDevice's driver requests. Starting a
// thread for each request costs about a millisecond of CPU and wall time under
// Wine, a large share of a 16 ms frame at sixty reads a second, so a worker
// that has finished its request parks and takes the next one instead. A worker
// still carries one request at a time, at that request's priority; one that
// the watchdog had to terminate is discarded and never handed out again.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "ui/critical_section.h"
#include "ui/win32_handles.h"

namespace zvp {

class RequestWorkers {
public:
    using Job = void (*)(void* context);

    class Worker {
    public:
        HANDLE thread() const { return thread_.get(); }
        // Gives the thread the request's priority; a worker that already has
        // it is not asked again (each change is a trip to the system).
        void SetPriority(int priority);
        // Runs job(context) on this worker; the caller learns of its end
        // through whatever the job signals.
        void Start(Job job, void* context);

    private:
        friend class RequestWorkers;
        static DWORD WINAPI Loop(void* self);

        ui::ScopedHandle go_;  // auto-reset: one job (or the stop) is waiting
        ui::ScopedHandle thread_;
        int priority_ = THREAD_PRIORITY_NORMAL;
        Job job_ = nullptr;
        void* context_ = nullptr;
        volatile LONG stop_ = 0;
    };

    RequestWorkers();
    // Every worker is told to end and waited for a moment; one whose job has
    // not returned by then is let go with its record, which its thread still
    // needs, never freed under it.
    ~RequestWorkers();
    RequestWorkers(const RequestWorkers&) = delete;
    RequestWorkers& operator=(const RequestWorkers&) = delete;

    // A parked worker, or a new one; null when the system refuses a thread.
    Worker* Acquire();
    // Parks a worker whose job has ended.
    void Release(Worker* worker);
    // Forgets a worker that was terminated inside its job; the thread has ended.
    void Discard(Worker* worker);

    size_t parkedCount();
    size_t startedCount();

private:
    ui::CriticalSection lock_;
    std::vector<std::unique_ptr<Worker>> all_;
    std::vector<Worker*> parked_;
    size_t started_ = 0;
};

}  // namespace zvp
