// The application object in-process: what its destruction gives back (the
// frame buffers, the pipeline's events, the still and its reduced copy, the
// recorder's handles, the pacing timer and the file name), and the pipeline
// events made afresh.
#include "app/viewer_app.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A handle that was closed can no longer be waited on.
bool IsClosed(HANDLE handle) {
    return ::WaitForSingleObject(handle, 0) == WAIT_FAILED;
}

int deletedTimers = 0;
void CountDeletedTimer(PacingTimer*) {
    ++deletedTimers;
}

TEST(ViewerAppTest, DestructionReleasesEverythingItHolds) {
    auto app = std::make_unique<ViewerApp>();
    ASSERT_TRUE(app->CreatePipelineEvents());
    const HANDLE pipelineEvent = app->readDoneA;
    const HANDLE lastPipelineEvent = app->painterBFinished;

    HGLOBAL rawMemory = nullptr;
    app->rawBufferA = AllocateLockedBuffer(655360, &rawMemory);
    ASSERT_NE(app->rawBufferA.load(), nullptr);
    app->rawBufferB = AllocateLockedBuffer(655360, nullptr);
    app->stillBits = AllocateLockedBuffer(983040, &app->stillMemory);
    app->previewBits = AllocateLockedBuffer(245760, &app->previewMemory);
    const HGLOBAL stillMemory = app->stillMemory;

    app->recorderThread = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);  // any waitable handle
    app->frameEvent = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    app->finishedEvent = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    const HANDLE recorderHandles[] = {app->recorderThread, app->frameEvent, app->finishedEvent};
    app->outputFileName = ::SysAllocString(L"C:\\capture.avi");
    deletedTimers = 0;
    app->pacingTimer =
        PacingTimerHolder(reinterpret_cast<PacingTimer*>(&deletedTimers), CountDeletedTimer);

    app.reset();

    EXPECT_TRUE(IsClosed(pipelineEvent));
    EXPECT_TRUE(IsClosed(lastPipelineEvent));
    for (HANDLE handle : recorderHandles) {
        EXPECT_TRUE(IsClosed(handle));
    }
    EXPECT_EQ(deletedTimers, 1);
    // Freed global memory is no longer a valid handle.
    EXPECT_EQ(::GlobalFlags(rawMemory), GMEM_INVALID_HANDLE);
    EXPECT_EQ(::GlobalFlags(stillMemory), GMEM_INVALID_HANDLE);
}

TEST(ViewerAppTest, PipelineEventsAreMadeAfreshAndStartUnsignalled) {
    ViewerApp app;
    ASSERT_TRUE(app.CreatePipelineEvents());
    // A signal left over from the last run must not carry into the next.
    ::SetEvent(app.filledA);
    ::SetEvent(app.readerStarted);
    ASSERT_TRUE(app.CreatePipelineEvents());
    for (HANDLE event :
         {app.readDoneA, app.readDoneB, app.filledA, app.filledB, app.freeA, app.freeB,
          app.paintDoneA, app.paintDoneB, app.firstFrameShown, app.readerStarted,
          app.readerFinished, app.readerBFinished, app.painterAFinished, app.painterBFinished}) {
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(::WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    }
}

TEST(ViewerAppTest, LockedBuffersAreZeroFilled) {
    HGLOBAL memory = nullptr;
    BYTE* bits = AllocateLockedBuffer(4096, &memory);
    ASSERT_NE(bits, nullptr);
    EXPECT_NE(memory, nullptr);
    for (int i = 0; i < 4096; ++i) {
        ASSERT_EQ(bits[i], 0) << i;
    }
    FreeLockedBuffer(bits);
    EXPECT_EQ(::GlobalFlags(memory), GMEM_INVALID_HANDLE);
    FreeLockedBuffer(nullptr);  // nothing to release is fine
}

}  // namespace
