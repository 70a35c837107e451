// The live pipeline driven in-process with a scripted camera: pictures in
// order in every view at both speeds, repeated stop and start without leaks,
// the read recoveries, the failures and their single report, and the stop of
// a stuck reader.
#include <windows.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "app/live_control.h"
#include "app/live_pipeline_plan.h"
#include "app/viewer_app.h"
#include "tests/app/live_fake_camera.h"

namespace {

// The frame number (mod 220) of a transfer's luma: the inverse of FakeLuma.
uint32_t FrameOf(uint8_t luma, uint32_t chunk) {
    return ((static_cast<uint32_t>(luma) + 440 - 16 - chunk) % 220) * 113 % 220;
}

struct Pipeline {
    std::unique_ptr<ViewerApp> app = std::make_unique<ViewerApp>();
    std::unique_ptr<FakeLiveServices> fake = std::make_unique<FakeLiveServices>(*app);
    LiveStopLimits limits;

    Pipeline(bool usb2, uint8_t view) {
        app->highSpeed = usb2 ? 1 : 0;
        app->viewMode = view;
        app->areaWidth = (view == kViewFull || view == kViewScreen) ? 1280 : 640;
        app->areaHeight = (view == kViewFull || view == kViewScreen) ? 1024 : 512;
    }
    ~Pipeline() {
        if (!app || !fake) {
            return;  // released on purpose
        }
        if (app->liveRunning) {
            ToggleLive(*app, *fake, limits);
        }
        WaitForReaderA();
        fake->WaitForStatusThreads();
    }
    bool Toggle() { return ToggleLive(*app, *fake, limits); }
    // After a failure the pipeline ends on its own; reader A's handle stays.
    bool WaitForReaderA(DWORD timeoutMs = 20000) {
        if (app->readerThread == nullptr) {
            return true;
        }
        const bool ended = WaitForSingleObject(app->readerThread, timeoutMs) == WAIT_OBJECT_0;
        if (ended) {
            CloseHandle(app->readerThread);
            app->readerThread = nullptr;
        }
        return ended;
    }
    // Leaves app and fake alive for threads that a test left blocked.
    void Abandon() {
        app.release();
        fake.release();
    }
};

struct ViewCase {
    const char* name;
    uint8_t view;
    int width;
    int height;
};

const ViewCase kViews[] = {{"Quarter", kViewQuarter, 320, 256},
                           {"Half", kViewHalf, 640, 512},
                           {"Full", kViewFull, 1280, 1024},
                           {"Screen", kViewScreen, 1280, 1024}};

class Usb2Views : public testing::TestWithParam<ViewCase> {};

TEST_P(Usb2Views, PicturesArriveInOrderAndTheLastBecomesTheStill) {
    const ViewCase& c = GetParam();
    Pipeline p(true, c.view);
    ASSERT_TRUE(p.Toggle());
    EXPECT_EQ(p.app->liveRunning, 1u);
    EXPECT_EQ(p.app->stillShown, 0u);
    ASSERT_TRUE(p.fake->WaitForDraws(12));
    ASSERT_TRUE(p.Toggle());

    const auto draws = p.fake->Draws();
    const uint32_t chunks = c.width == 1280 ? 2 : 1;
    for (size_t i = 0; i < draws.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(draws[i].width, c.width);
        EXPECT_EQ(draws[i].height, c.height);
        EXPECT_TRUE(draws[i].overlay);
        // Bottom row first: the last transfer of the frame; top row last: its first.
        const uint32_t frame = FrameOf(draws[i].lumaLast, 0);
        EXPECT_EQ(FrameOf(draws[i].lumaFirst, chunks - 1), frame);
        if (i > 0) {
            EXPECT_EQ(frame, (FrameOf(draws[i - 1].lumaLast, 0) + 1) % 220);
        }
    }
    EXPECT_EQ(p.app->stillShown, 1u);
    EXPECT_EQ(p.app->liveRunning, 0u);
    ASSERT_NE(p.app->stillBits, nullptr);
    EXPECT_EQ(p.app->stillWidth, static_cast<uint32_t>(c.width));
    EXPECT_EQ(p.app->stillHeight, static_cast<uint32_t>(c.height));
    EXPECT_EQ(p.app->stillInfo.bmiHeader.biWidth, c.width);
    EXPECT_EQ(p.app->stillInfo.bmiHeader.biHeight, c.height);
    EXPECT_EQ(p.app->stillBits[0], draws.back().lumaFirst);
    EXPECT_EQ(p.app->stillBits[c.width * c.height * 3 - 1], draws.back().lumaLast);
    EXPECT_EQ(p.app->rawBufferA.load(), nullptr);
    EXPECT_EQ(p.app->rawBufferB.load(), nullptr);
    EXPECT_EQ(p.app->readerThread, nullptr);
    EXPECT_EQ(p.fake->liveStates, (std::vector<bool>{true, false}));
    EXPECT_EQ(p.fake->fullCaptures.load(), 0u);
    EXPECT_TRUE(p.fake->reportedStreamErrors.empty());
    // One status exchange follows every frame read, on threads that park
    // between exchanges rather than one started for each.
    p.fake->WaitForStatusThreads();
    EXPECT_EQ(p.fake->exchanges.load() * chunks, p.fake->reads.load());
    EXPECT_LT(p.fake->statusWorkers.startedCount(), p.fake->exchanges.load());
}

INSTANTIATE_TEST_SUITE_P(Live, Usb2Views, testing::ValuesIn(kViews),
                         [](const auto& info) { return std::string(info.param.name); });

struct StripViewCase {
    const char* name;
    uint8_t view;
    bool full;
    uint32_t drawnWidth;
};

const StripViewCase kStripViews[] = {
    {"Quarter", kViewQuarter, false, 320}, {"QuarterFromFull", kViewQuarter, true, 320},
    {"Half", kViewHalf, false, 640},       {"HalfFromFull", kViewHalf, true, 640},
    {"Full", kViewFull, false, 1280},      {"Screen", kViewScreen, false, 1280}};

// The frame number of each strip of an assembled picture, from its left column.
std::vector<uint32_t> StripFrames(const std::vector<uint8_t>& column, uint32_t strips) {
    std::vector<uint32_t> frames;
    const size_t rows = column.size() / strips;
    for (uint32_t k = 0; k < strips; ++k) {
        frames.push_back(FrameOf(column[k * rows], k));
    }
    return frames;
}

class Usb1Views : public testing::TestWithParam<StripViewCase> {};

TEST_P(Usb1Views, StripsArriveInOrderAndTheStillIsAWholeFrame) {
    const StripViewCase& c = GetParam();
    Pipeline p(false, c.view);
    p.app->alwaysFull = c.full ? 1 : 0;
    p.fake->readPauseMs = 0;
    const zvp::StripPlan plan = *zvp::PlanStrips(c.view, c.full);
    ASSERT_TRUE(p.Toggle());
    ASSERT_TRUE(p.fake->WaitForDraws(plan.stripsPerFrame * 2 + 3));
    ASSERT_TRUE(p.Toggle());

    const auto draws = p.fake->Draws();
    // Each draw shows the whole still with one more strip placed, in order.
    std::vector<uint8_t> previous(plan.decoded.height, 0);
    const size_t rows = plan.decoded.height / plan.stripsPerFrame;
    for (size_t i = 0; i < draws.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(draws[i].width, static_cast<int>(c.drawnWidth));
        ASSERT_EQ(draws[i].column.size(), plan.decoded.height);
        const uint32_t strip = i % plan.stripsPerFrame;
        for (uint32_t row = 0; row < plan.decoded.height; ++row) {
            const bool inStrip = row / rows == strip;
            EXPECT_EQ(draws[i].column[row] != previous[row], inStrip) << "row " << row;
        }
        EXPECT_EQ(FrameOf(draws[i].column[strip * rows], strip),
                  static_cast<uint32_t>(i / plan.stripsPerFrame + 1) % 220);
        previous = draws[i].column;
    }
    // The stop waited for the frame's end: the still holds one whole frame.
    EXPECT_EQ(draws.size() % plan.stripsPerFrame, 0u);
    EXPECT_EQ(p.fake->reads.load() % plan.stripsPerFrame, 0u);
    ASSERT_NE(p.app->stillBits, nullptr);
    EXPECT_EQ(p.app->stillWidth, c.drawnWidth);
    EXPECT_EQ(p.app->stillInfo.bmiHeader.biWidth, static_cast<LONG>(plan.decoded.width));
    EXPECT_EQ(p.app->stillShown, 1u);
    EXPECT_EQ(p.fake->liveStates, (std::vector<bool>{true, false}));
}

INSTANTIATE_TEST_SUITE_P(Live, Usb1Views, testing::ValuesIn(kStripViews),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LiveStrips, AStopInTheMiddleOfAFrameStillLeavesAWholeFrame) {
    for (DWORD delayMs : {7u, 23u, 41u, 66u}) {
        SCOPED_TRACE(delayMs);
        Pipeline p(false, kViewHalf);
        p.fake->readPauseMs = 3;
        ASSERT_TRUE(p.Toggle());
        Sleep(delayMs);
        ASSERT_TRUE(p.Toggle());
        const zvp::StripPlan plan = *zvp::PlanStrips(kViewHalf, false);
        EXPECT_EQ(p.fake->reads.load() % plan.stripsPerFrame, 0u);
        std::vector<uint8_t> column;
        for (uint32_t row = 0; row < plan.decoded.height; ++row) {
            column.push_back(p.app->stillBits[(plan.decoded.height - 1 - row) * 640 * 3]);
        }
        const std::vector<uint32_t> frames = StripFrames(column, plan.stripsPerFrame);
        for (uint32_t frame : frames) {
            EXPECT_EQ(frame, frames[0]);
        }
    }
}

TEST(LiveControl, StopAndStartManyTimesLeaksNothing) {
    Pipeline p(true, kViewHalf);
    p.fake->readPauseMs = 1;
    // A first round trip loads whatever the system keeps once loaded.
    ASSERT_TRUE(p.Toggle());
    ASSERT_TRUE(p.fake->WaitForDraws(2));
    ASSERT_TRUE(p.Toggle());
    p.fake->WaitForStatusThreads();
    Sleep(100);

    PROCESS_MEMORY_COUNTERS_EX before{};
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&before),
                         sizeof before);
    DWORD handlesBefore = 0;
    GetProcessHandleCount(GetCurrentProcess(), &handlesBefore);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const size_t drawn = p.fake->DrawCount();
        ASSERT_TRUE(p.Toggle());
        ASSERT_TRUE(p.fake->WaitForDraws(drawn + 2));
        ASSERT_TRUE(p.Toggle());
        ASSERT_EQ(p.app->stillShown, 1u);
    }
    p.fake->WaitForStatusThreads();
    Sleep(100);
    PROCESS_MEMORY_COUNTERS_EX after{};
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&after),
                         sizeof after);
    DWORD handlesAfter = 0;
    GetProcessHandleCount(GetCurrentProcess(), &handlesAfter);
    // 40 rounds of three 640 x 512 buffers would be over 100 MB if any leaked.
    EXPECT_LE(handlesAfter, handlesBefore + 2);
    EXPECT_LT(after.PrivateUsage, before.PrivateUsage + 4u * 1024 * 1024);
    EXPECT_TRUE(p.fake->reportedStreamErrors.empty());
}

TEST(LiveRecovery, AFailedFirstOrSecondHalfIsReadAgainWithTheWholeFrame) {
    for (uint32_t failing : {3u, 4u}) {  // the first, then the second half of frame 2
        SCOPED_TRACE(failing);
        Pipeline p(true, kViewFull);
        p.fake->failReads = {failing};
        ASSERT_TRUE(p.Toggle());
        ASSERT_TRUE(p.fake->WaitForDraws(6));
        ASSERT_TRUE(p.Toggle());
        EXPECT_TRUE(p.fake->reportedStreamErrors.empty());
        // The camera was told to start a new frame and the stream reopened and reset.
        EXPECT_EQ(p.fake->resolutionCommands.load(), 2u);
        EXPECT_EQ(p.fake->opens.load(), 2u);
        EXPECT_EQ(p.fake->resets.load(), 2u);
        // Every picture is one whole frame: both halves come from the same one.
        for (const auto& drawn : p.fake->Draws()) {
            EXPECT_EQ(FrameOf(drawn.lumaFirst, 1), FrameOf(drawn.lumaLast, 0));
        }
        // After the second half failed, both halves were read again: one
        // read more than the frames need, besides the failed one.
        const uint32_t expectedExtra = failing == 4 ? 2 : 1;
        EXPECT_EQ(p.fake->reads.load() % 2, expectedExtra % 2);
    }
}

struct FailureCase {
    const char* name;
    bool usb2;
    uint32_t streamError;
};

class FailedRecovery : public testing::TestWithParam<FailureCase> {};

TEST_P(FailedRecovery, EndsLiveWithOneReportAndStopsTheRecording) {
    Pipeline p(GetParam().usb2, kViewHalf);
    p.app->recordingOn = 1;
    p.fake->failReads = {5, 6};  // a read and the read of its recovery
    ASSERT_TRUE(p.Toggle());
    ASSERT_TRUE(p.WaitForReaderA());
    EXPECT_EQ(p.app->liveRunning, 0u);
    EXPECT_EQ(p.app->streamError, GetParam().streamError);
    EXPECT_EQ(p.fake->reportedStreamErrors, (std::vector<uint32_t>{GetParam().streamError}));
    EXPECT_GE(p.fake->disables.load(), 1u);
    EXPECT_EQ(p.fake->recordingToggles.load(), GetParam().usb2 ? 1u : 0u);
    EXPECT_EQ(p.app->rawBufferA.load(), nullptr);
    EXPECT_EQ(p.app->rawBufferB.load(), nullptr);
    // Every thread has ended: nothing waits on the events any more.
    EXPECT_EQ(p.app->painterARunning, 0u);
    EXPECT_EQ(p.app->painterBRunning, 0u);
    EXPECT_EQ(p.app->readerBRunning, 0u);
}

INSTANTIATE_TEST_SUITE_P(Live, FailedRecovery,
                         testing::Values(FailureCase{"Usb2", true, 49},
                                         FailureCase{"Usb1", false, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LiveStrips, AFailedReadOnReaderBRestartsTheFrameWithThePaintersInStep) {
    for (uint32_t failing : {4u, 13u, 3u}) {  // strips 3 and 4 of frame 1-2 (B), strip 2 (A)
        SCOPED_TRACE(failing);
        Pipeline p(false, kViewHalf);
        p.fake->readPauseMs = 1;
        p.fake->failReads = {failing};
        ASSERT_TRUE(p.Toggle());
        ASSERT_TRUE(p.fake->WaitForDraws(30));
        ASSERT_TRUE(p.Toggle());
        EXPECT_TRUE(p.fake->reportedStreamErrors.empty());
        EXPECT_EQ(p.fake->resolutionCommands.load(), 2u);
        const auto draws = p.fake->Draws();
        // After the failure the strips are placed from 0 again, one per draw.
        const size_t restart = failing - 1;
        std::vector<uint8_t> previous = draws[restart - 1].column;
        const uint32_t firstStrip = failing % 2 == 0 ? 1 : 0;  // B's recovery placed 0 itself
        for (size_t i = restart; i < draws.size(); ++i) {
            const uint32_t strip = static_cast<uint32_t>((i - restart + firstStrip) % 8);
            EXPECT_NE(draws[i].column[strip * 64], previous[strip * 64]) << i;
            previous = draws[i].column;
        }
        // And the still is one whole frame.
        std::vector<uint8_t> column;
        for (uint32_t row = 0; row < 512; ++row) {
            column.push_back(p.app->stillBits[(511 - row) * 640 * 3]);
        }
        const std::vector<uint32_t> frames = StripFrames(column, 8);
        for (uint32_t frame : frames) {
            EXPECT_EQ(frame, frames[0]);
        }
    }
}

// A size change on the camera asks the strip pipeline to send the view's
// resolution again: it goes out between two frames, so no picture mixes the
// sizes, and a camera that refuses it ends live as a failed control request.
TEST(LiveStrips, AResendGoesOutBetweenFramesAndARefusedOneEndsLive) {
    for (bool refused : {false, true}) {
        SCOPED_TRACE(refused);
        Pipeline p(false, kViewHalf);
        p.fake->readPauseMs = 1;
        ASSERT_TRUE(p.Toggle());
        ASSERT_TRUE(p.fake->WaitForDraws(11));
        p.fake->failResolution = refused;
        p.app->resendMode = 1;
        if (refused) {
            ASSERT_TRUE(p.WaitForReaderA());
            EXPECT_EQ(p.app->liveRunning, 0u);
            EXPECT_EQ(p.app->controlError, 33u);
            EXPECT_EQ(p.fake->reportedControlErrors, (std::vector<uint32_t>{33}));
            EXPECT_EQ(p.app->resendMode, 1u);
        } else {
            for (int i = 0; i < 500 && p.app->resendMode; ++i) {
                Sleep(10);
            }
            EXPECT_EQ(p.app->resendMode, 0u);
            ASSERT_TRUE(p.fake->WaitForDraws(p.fake->DrawCount() + 9));
            ASSERT_TRUE(p.Toggle());
            EXPECT_TRUE(p.fake->reportedControlErrors.empty());
        }
        // The start's command and the one resend, each at a frame boundary.
        ASSERT_EQ(p.fake->readsAtResolution.size(), 2u);
        EXPECT_EQ(p.fake->readsAtResolution[0], 0u);
        EXPECT_GT(p.fake->readsAtResolution[1], 8u);
        EXPECT_EQ(p.fake->readsAtResolution[1] % 8, 0u);
    }
}

// A buffer that cannot be allocated as the pipeline starts, whichever thread
// it belongs to and however the threads' starts interleave: the toggle comes
// back, every thread ends, nothing stays allocated, and one report closes the
// program (reader A's own buffer: as the control error 66).
TEST(LiveFailures, EachBufferThatCannotBeAllocatedEndsLiveWithOneReport) {
    struct Case {
        bool usb2;
        LiveBuffer buffer;
    };
    const Case cases[] = {
        {true, LiveBuffer::ReaderA},     {true, LiveBuffer::ReaderB},
        {true, LiveBuffer::PainterA},    {true, LiveBuffer::PainterB},
        {false, LiveBuffer::ReaderA},    {false, LiveBuffer::ReaderB},
        {false, LiveBuffer::PainterA},   {false, LiveBuffer::PainterB},
        {false, LiveBuffer::StripStill},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.usb2) + "/" + std::to_string(static_cast<int>(c.buffer)));
        Pipeline p(c.usb2, kViewHalf);
        p.fake->failBuffers = {c.buffer};
        p.Toggle();
        ASSERT_TRUE(p.WaitForReaderA());
        EXPECT_EQ(p.app->liveRunning, 0u);
        EXPECT_EQ(p.app->painterARunning, 0u);
        EXPECT_EQ(p.app->painterBRunning, 0u);
        EXPECT_EQ(p.app->readerBRunning, 0u);
        EXPECT_EQ(p.app->rawBufferA.load(), nullptr);
        EXPECT_EQ(p.app->rawBufferB.load(), nullptr);
        if (c.buffer == LiveBuffer::ReaderA) {
            EXPECT_EQ(p.fake->reportedControlErrors, (std::vector<uint32_t>{66}));
            EXPECT_TRUE(p.fake->reportedStreamErrors.empty());
        } else {
            EXPECT_EQ(p.fake->reportedStreamErrors, (std::vector<uint32_t>{66}));
            EXPECT_TRUE(p.fake->reportedControlErrors.empty());
        }
        EXPECT_GE(p.fake->disables.load(), 1u);
    }
}

struct StartFailure {
    const char* name;
    bool usb2;
    void (*script)(FakeLiveServices&);
    uint32_t streamError;
    uint32_t controlError;
};

class StartFailures : public testing::TestWithParam<StartFailure> {};

TEST_P(StartFailures, AreReportedOnceByTheToggle) {
    const StartFailure& c = GetParam();
    Pipeline p(c.usb2, kViewHalf);
    c.script(*p.fake);
    EXPECT_FALSE(p.Toggle());
    EXPECT_EQ(p.app->liveRunning, 0u);
    EXPECT_EQ(p.app->streamError, c.streamError);
    EXPECT_EQ(p.app->controlError, c.controlError);
    ASSERT_TRUE(p.WaitForReaderA());
    if (c.streamError) {
        EXPECT_EQ(p.fake->reportedStreamErrors, (std::vector<uint32_t>{c.streamError}));
    } else {
        EXPECT_EQ(p.fake->reportedControlErrors, (std::vector<uint32_t>{c.controlError}));
    }
    EXPECT_EQ(p.fake->disables.load(), 1u);
    EXPECT_TRUE(p.fake->liveStates.empty());
    EXPECT_EQ(p.app->rawBufferA.load(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Live, StartFailures,
    testing::Values(StartFailure{"Usb2PipeDoesNotOpen", true,
                                 [](FakeLiveServices& f) { f.failOpens = {1}; }, 0, 33},
                    StartFailure{"Usb1PipeDoesNotOpen", false,
                                 [](FakeLiveServices& f) { f.failOpens = {1}; }, 0, 33},
                    StartFailure{"Usb2ResetFails", true,
                                 [](FakeLiveServices& f) { f.failReset = true; }, 49, 0},
                    StartFailure{"Usb2ResolutionFails", true,
                                 [](FakeLiveServices& f) { f.failResolution = true; }, 0, 33},
                    StartFailure{"Usb1ResolutionFails", false,
                                 [](FakeLiveServices& f) { f.failResolution = true; }, 0, 33}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LiveFailures, AFailedFilterPassEndsLiveWithItsCode) {
    Pipeline p(true, kViewHalf);
    p.app->dipMode = 4;  // sharpening needs the filter pass
    p.fake->filterResult = 0;
    p.Toggle();
    ASSERT_TRUE(p.WaitForReaderA());
    EXPECT_EQ(p.app->liveRunning, 0u);
    EXPECT_EQ(p.fake->reportedStreamErrors, (std::vector<uint32_t>{65}));
    EXPECT_EQ(p.fake->DrawCount(), 0u);
}

// Reader A disables the controls and reports a failure after its last signal,
// and reaches this thread's windows doing so. The wait for its end serves
// those messages, so the program never ends under a reader still on its way.
TEST(LiveFailures, ReaderAIsAwaitedWhileItStillDisablesThroughThisThreadsWindows) {
    Pipeline p(true, kViewHalf);
    HWND window = CreateWindowW(L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    std::atomic<bool> sentThrough{false};
    p.fake->duringDisable = [&] {
        Sleep(200);
        SendMessageW(window, WM_NULL, 0, 0);
        sentThrough = true;
    };
    p.app->dipMode = 4;  // sharpening needs the filter pass, which fails
    p.fake->filterResult = 0;
    ASSERT_TRUE(p.Toggle());
    AwaitReaderAThread(*p.app, 5000);
    EXPECT_TRUE(sentThrough);
    EXPECT_EQ(p.app->readerThread, nullptr);
    EXPECT_EQ(p.fake->reportedStreamErrors, (std::vector<uint32_t>{65}));
    DestroyWindow(window);
}

TEST(LiveFailures, AReaderStuckBeforeTheFirstPictureIsTerminated) {
    Pipeline p(true, kViewHalf);
    p.limits.firstPictureMs = 300;
    p.fake->hangRead = 1;
    ASSERT_TRUE(p.Toggle());
    // Terminated only once it is stuck in the read, as a real stuck reader is:
    // a thread ended anywhere else could take a lock of the process with it.
    while (p.fake->reads.load() < 1) {
        Sleep(5);
    }
    Sleep(20);
    EXPECT_FALSE(p.Toggle());
    EXPECT_EQ(p.app->streamError, 49u);
    EXPECT_EQ(p.fake->reportedStreamErrors, (std::vector<uint32_t>{49}));
    EXPECT_EQ(p.app->liveRunning, 0u);
    EXPECT_EQ(p.app->readerThread, nullptr);
    // The partners of the terminated reader stay blocked; their state stays.
    p.Abandon();
}

TEST(LiveFailures, AStripReaderStuckAtTheStopIsTerminated) {
    Pipeline p(false, kViewHalf);
    p.limits.readerEndUsb1Ms = 300;
    p.fake->hangRead = 6;
    ASSERT_TRUE(p.Toggle());
    while (p.fake->reads.load() < 6) {
        Sleep(5);
    }
    Sleep(20);
    EXPECT_FALSE(p.Toggle());
    EXPECT_EQ(p.fake->reportedStreamErrors, (std::vector<uint32_t>{50}));
    p.Abandon();
}

TEST(LiveControl, AlwaysFullCapturesTheStillAtUsb2Only) {
    for (bool usb2 : {true, false}) {
        Pipeline p(usb2, kViewHalf);
        p.app->alwaysFull = 1;
        ASSERT_TRUE(p.Toggle());
        ASSERT_TRUE(p.fake->WaitForDraws(2));
        ASSERT_TRUE(p.Toggle());
        EXPECT_EQ(p.fake->fullCaptures.load(), usb2 ? 1u : 0u);
        EXPECT_EQ(p.app->fullInEffect, 1u);
    }
}

// A full-resolution capture that fails is a failed stop: no still is shown,
// the panels are not told of one (that would give back the controls the
// report disabled), and live does not start again, so the error stays.
TEST(LiveControl, AFailedFullCaptureIsAFailedStopAndLiveStaysStopped) {
    Pipeline p(true, kViewHalf);
    p.app->alwaysFull = 1;
    p.fake->captureFails = true;
    ASSERT_TRUE(p.Toggle());
    ASSERT_TRUE(p.fake->WaitForDraws(2));
    EXPECT_FALSE(p.Toggle());
    EXPECT_EQ(p.fake->fullCaptures.load(), 1u);
    EXPECT_EQ(p.app->stillShown, 0u);
    EXPECT_EQ(p.fake->liveStates, std::vector<bool>{true});
    const uint32_t reads = p.fake->reads;
    EXPECT_FALSE(p.Toggle());
    EXPECT_EQ(p.app->liveRunning, 0u);
    EXPECT_EQ(p.fake->reads.load(), reads);
    EXPECT_EQ(p.app->streamError, static_cast<uint32_t>(kStreamReadFailedUsb2));
    EXPECT_EQ(p.fake->reportedStreamErrors, std::vector<uint32_t>{kStreamReadFailedUsb2});
}

// Once a fatal failure has been met or reported, nothing starts live again.
TEST(LiveControl, NothingStartsAfterAFatalFailure) {
    struct Case {
        const char* what;
        void (*fail)(ViewerApp&);
    };
    const Case cases[] = {
        {"stream error", [](ViewerApp& app) { app.streamError = kStreamAllocFailed; }},
        {"control error", [](ViewerApp& app) { app.controlError = kControlRequestFailed; }},
        {"report shown", [](ViewerApp& app) { app.errorReportArmed = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pipeline p(true, kViewHalf);
        c.fail(*p.app);
        EXPECT_FALSE(p.Toggle());
        EXPECT_EQ(p.app->liveRunning, 0u);
        EXPECT_EQ(p.app->readerThread, nullptr);
        EXPECT_EQ(p.fake->reads.load(), 0u);
        EXPECT_TRUE(p.fake->liveStates.empty());
        EXPECT_TRUE(p.fake->reportedStreamErrors.empty());
        EXPECT_TRUE(p.fake->reportedControlErrors.empty());
    }
}

TEST(LiveControl, RecordFrameFollowsThePicturesAndIsWithdrawnAtTheStop) {
    Pipeline p(true, kViewHalf);
    p.app->recordingOn = 1;
    ASSERT_TRUE(p.Toggle());
    ASSERT_TRUE(p.fake->WaitForDraws(4));
    {
        zvp::ui::CriticalSectionLock lock(p.app->frameLock);
        EXPECT_NE(p.app->recordFrame, nullptr);
    }
    ASSERT_TRUE(p.Toggle());
    // The pictures are released with the painters: nothing may point at them.
    zvp::ui::CriticalSectionLock lock(p.app->frameLock);
    EXPECT_EQ(p.app->recordFrame, nullptr);
}

// Copy takes the newest picture drawn whether or not a recording runs; at
// USB 1.1 that is the still the strips are assembled in, which outlives the
// stop, and at USB 2.0 a painter's picture, which does not.
TEST(LiveControl, ShownFrameFollowsThePicturesWithoutRecording) {
    for (const bool usb2 : {true, false}) {
        SCOPED_TRACE(usb2 ? "USB 2.0" : "USB 1.1");
        Pipeline p(usb2, kViewHalf);
        ASSERT_TRUE(p.Toggle());
        ASSERT_TRUE(p.fake->WaitForDraws(4));
        {
            zvp::ui::CriticalSectionLock lock(p.app->frameLock);
            EXPECT_NE(p.app->shownFrame, nullptr);
            EXPECT_EQ(p.app->shownFrameWidth, 640u);
            EXPECT_EQ(p.app->shownFrameHeight, 512u);
            EXPECT_EQ(p.app->recordFrame, nullptr);
        }
        ASSERT_TRUE(p.Toggle());
        zvp::ui::CriticalSectionLock lock(p.app->frameLock);
        EXPECT_EQ(p.app->shownFrame, usb2 ? nullptr : p.app->stillBits);
    }
}

TEST(LiveControl, SafeModePausesAfterEveryRead) {
    Pipeline p(true, kViewHalf);
    p.app->safeMode = 1;
    p.fake->readPauseMs = 0;
    ASSERT_TRUE(p.Toggle());
    Sleep(600);
    ASSERT_TRUE(p.Toggle());
    // Without the pause hundreds of frames would pass; with 75 ms each, few.
    EXPECT_LE(p.fake->reads.load(), 600u / 75u + 3u);
    EXPECT_GE(p.fake->reads.load(), 2u);
}

}  // namespace
