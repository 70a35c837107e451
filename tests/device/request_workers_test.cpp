// The parked request workers: reuse, and destruction while a job is still on
// its way (the program ending during a request or a status exchange).
#include "device/request_workers.h"

#include <gtest/gtest.h>

namespace zvp {
namespace {

struct BlockedJob {
    HANDLE started = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ~BlockedJob() {
        CloseHandle(started);
        CloseHandle(release);
    }
    static void Run(void* raw) {
        auto* job = static_cast<BlockedJob*>(raw);
        SetEvent(job->started);
        WaitForSingleObject(job->release, INFINITE);
    }
};

HANDLE DuplicateThread(HANDLE thread) {
    HANDLE copy = nullptr;
    DuplicateHandle(GetCurrentProcess(), thread, GetCurrentProcess(), &copy, SYNCHRONIZE, FALSE, 0);
    return copy;
}

TEST(RequestWorkers, AWorkerFinishedWithItsJobIsParkedAndHandedOutAgain) {
    RequestWorkers workers;
    BlockedJob job;
    SetEvent(job.release);
    RequestWorkers::Worker* first = workers.Acquire();
    ASSERT_NE(first, nullptr);
    first->Start(BlockedJob::Run, &job);
    ASSERT_EQ(WaitForSingleObject(job.started, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
    workers.Release(first);
    EXPECT_EQ(workers.Acquire(), first);
    EXPECT_EQ(workers.startedCount(), 1u);
    workers.Release(first);
}

// Parked and busy workers alike end once their jobs return; one whose job
// outlives the destruction keeps its record and ends cleanly afterwards.
TEST(RequestWorkers, DestructionDuringAJobLeavesTheWorkerWholeUntilTheJobReturns) {
    BlockedJob finished;
    SetEvent(finished.release);
    BlockedJob blocked;
    HANDLE parkedThread = nullptr;
    HANDLE busyThread = nullptr;
    {
        RequestWorkers workers;
        RequestWorkers::Worker* parked = workers.Acquire();
        RequestWorkers::Worker* busy = workers.Acquire();
        ASSERT_NE(parked, nullptr);
        ASSERT_NE(busy, nullptr);
        parked->Start(BlockedJob::Run, &finished);
        ASSERT_EQ(WaitForSingleObject(finished.started, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
        workers.Release(parked);
        busy->Start(BlockedJob::Run, &blocked);
        ASSERT_EQ(WaitForSingleObject(blocked.started, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
        parkedThread = DuplicateThread(parked->thread());
        busyThread = DuplicateThread(busy->thread());
    }
    EXPECT_EQ(WaitForSingleObject(parkedThread, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForSingleObject(busyThread, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    SetEvent(blocked.release);
    EXPECT_EQ(WaitForSingleObject(busyThread, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(parkedThread);
    CloseHandle(busyThread);
}

}  // namespace
}  // namespace zvp
