#include "device/request_workers.h"

#include <algorithm>

namespace zvp {
namespace {

// How long the workers together may take to leave at destruction: a parked
// one leaves at once, one still in its job when the job returns.
constexpr DWORD kExitWaitMs = 2000;

}  // namespace

void RequestWorkers::Worker::SetPriority(int priority) {
    if (priority != priority_ && SetThreadPriority(thread_.get(), priority)) {
        priority_ = priority;
    }
}

void RequestWorkers::Worker::Start(Job job, void* context) {
    job_ = job;
    context_ = context;
    SetEvent(go_.get());
}

DWORD WINAPI RequestWorkers::Worker::Loop(void* self) {
    Worker* worker = static_cast<Worker*>(self);
    for (;;) {
        WaitForSingleObject(worker->go_.get(), INFINITE);
        if (worker->stop_) {
            return 0;
        }
        // After the job has signalled its end the worker may be handed out
        // again: nothing of the job is read once it returns.
        worker->job_(worker->context_);
    }
}

RequestWorkers::RequestWorkers() = default;

RequestWorkers::~RequestWorkers() {
    // Every worker is told to end, parked or not: one still in its job (a
    // request that has not come back, a status exchange on its way) sees the
    // stop as soon as its job returns.
    for (const auto& worker : all_) {
        InterlockedExchange(&worker->stop_, 1);
        SetEvent(worker->go_.get());
    }
    const DWORD deadline = GetTickCount() + kExitWaitMs;
    for (auto& worker : all_) {
        const DWORD now = GetTickCount();
        const DWORD left = static_cast<LONG>(deadline - now) > 0 ? deadline - now : 0;
        if (WaitForSingleObject(worker->thread_.get(), left) != WAIT_OBJECT_0) {
            // Its thread still runs and reads the worker once its job returns,
            // so the worker is left to it rather than freed under it.
            static_cast<void>(worker.release());
        }
    }
}

RequestWorkers::Worker* RequestWorkers::Acquire() {
    {
        ui::CriticalSectionLock locked(lock_);
        if (!parked_.empty()) {
            Worker* worker = parked_.back();
            parked_.pop_back();
            return worker;
        }
    }
    auto worker = std::make_unique<Worker>();
    worker->go_.reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    if (!worker->go_) {
        return nullptr;
    }
    worker->thread_.reset(CreateThread(nullptr, 0, Worker::Loop, worker.get(), 0, nullptr));
    if (!worker->thread_) {
        return nullptr;
    }
    ui::CriticalSectionLock locked(lock_);
    ++started_;
    all_.push_back(std::move(worker));
    return all_.back().get();
}

void RequestWorkers::Release(Worker* worker) {
    ui::CriticalSectionLock locked(lock_);
    parked_.push_back(worker);
}

void RequestWorkers::Discard(Worker* worker) {
    ui::CriticalSectionLock locked(lock_);
    const auto found = std::find_if(all_.begin(), all_.end(),
                                    [worker](const auto& held) { return held.get() == worker; });
    if (found != all_.end()) {
        all_.erase(found);
    }
}

size_t RequestWorkers::parkedCount() {
    ui::CriticalSectionLock locked(lock_);
    return parked_.size();
}

size_t RequestWorkers::startedCount() {
    ui::CriticalSectionLock locked(lock_);
    return started_;
}

}  // namespace zvp
