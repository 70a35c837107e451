/*
 * Drives the virtual camera through its command interface with a clock the test sets by hand, so
 * motion that depends on elapsed time comes out exact. Commands go in as packed words and come
 * back as replies; status words, lens positions, gains, presets and frame reads are checked after
 * each step, and within a test every step builds on the state the earlier ones left.
 */
#include "device/virtual_camera.h"

#include <gtest/gtest.h>

#include <vector>

namespace zvp {
namespace {

class VirtualCameraTest : public ::testing::Test {
protected:
    // The clock the camera reads through the lambda below; tests only ever add to it to let time
    // pass.
    uint64_t now = 1000;
    // The first argument is the ready time in milliseconds, as BusyUntilReadyTime shows; 0 makes
    // this camera ready at once.
    VirtualCamera camera{0, [this] { return now; }};

    uint32_t Send(CameraFunction function, uint16_t parameter) {
        return camera.Execute(CommandWord(function, parameter));
    }
};

struct StatusCase {
    const char* name;
    CameraFunction function;
    uint16_t parameter;
    // Bits each row requires set or clear in the two status words; bits named in neither mask are
    // not checked for that row.
    uint32_t status1Set, status1Clear;
    uint32_t status2Set, status2Clear;
};

TEST_F(VirtualCameraTest, CommandsSetStatusWordBits) {
    using namespace status1;
    using status2::kDivided, status2::kRecallSelection, status2::kFrozen, status2::kRecalled;
    // Applied in order to one camera: each row sees the state the rows above left.
    const StatusCase cases[] = {
        {"upper lamp", CameraFunction::Lamp, 5, kUpperLamp, kLowerLamp, 0, 0},
        {"lower lamp", CameraFunction::Lamp, 8, kLowerLamp, kUpperLamp, 0, 0},
        {"lamps off", CameraFunction::Lamp, 0xA, 0, kUpperLamp | kLowerLamp, 0, 0},
        {"source ext 1", CameraFunction::Source, 8, kSourceHigh, kSourceLow, 0, 0},
        {"source ext 2", CameraFunction::Source, 0xA, kSourceHigh | kSourceLow, 0, 0, 0},
        {"source internal", CameraFunction::Source, 5, 0, kSourceHigh | kSourceLow, 0, 0},
        {"negative on", CameraFunction::Negative, 0xA, kNegative, 0, 0, 0},
        {"negative off", CameraFunction::Negative, 5, 0, kNegative, 0, 0},
        {"XGA", CameraFunction::OutputFormat, 8, kXga, 0, 0, 0},
        {"SXGA", CameraFunction::OutputFormat, 5, 0, kXga, 0, 0},
        {"aperture off", CameraFunction::Aperture, 0xA, kApertureOff, 0, 0, 0},
        {"aperture on", CameraFunction::Aperture, 5, 0, kApertureOff, 0, 0},
        {"75 Hz", CameraFunction::RefreshRate, 0xA, kRefresh75, 0, 0, 0},
        {"60 Hz", CameraFunction::RefreshRate, 5, 0, kRefresh75, 0, 0},
        {"rotate 90", CameraFunction::Rotation, 8, 0, 0, 1u << 12, 2u << 12},
        {"rotate 180", CameraFunction::Rotation, 0xA, 0, 0, 2u << 12, 1u << 12},
        {"rotate 270", CameraFunction::Rotation, 0xD, 0, 0, 3u << 12, 0},
        {"rotate 0", CameraFunction::Rotation, 5, 0, 0, 0, 3u << 12},
        {"freeze", CameraFunction::Freeze, 5, 0, 0, kFrozen, 0},
        {"unfreeze", CameraFunction::Freeze, 0xA, 0, 0, 0, kFrozen},
        {"save 3", CameraFunction::ImageSave, 3, 0, 0, 0, 0xFCF0},
        {"recall 3", CameraFunction::ImageRecall, 3, 0, 0, kRecalled | (3u << 4), kDivided},
        {"divide 5", CameraFunction::ImageDivide, 5, 0, 0, kDivided | (5u << 4), kRecalled},
        {"shift keeps divide", CameraFunction::Shift, 5, 0, 0, kDivided, kRecalled},
        {"divide 9", CameraFunction::ImageDivide, 9, 0, 0, kDivided | kRecallSelection, 0xF0},
        {"recall from grid", CameraFunction::ImageRecall, 7, 0, 0, kRecalled | (7u << 4),
         kDivided | kRecallSelection},
        {"freeze in recall", CameraFunction::Freeze, 5, 0, 0, kFrozen | kRecalled, 0},
        {"free", CameraFunction::Free, 5, 0, 0, 0, 0xFCF0},
    };
    for (const StatusCase& c : cases) {
        const uint32_t reply = Send(c.function, c.parameter);
        // Every accepted command answers with its function echoed and the valid bit set.
        EXPECT_EQ(reply, ReplyEcho(static_cast<uint16_t>(c.function)) | kReplyValid) << c.name;
        const uint32_t s1 = camera.Status1();
        const uint32_t s2 = camera.Status2();
        EXPECT_TRUE(IsStatus1(s1) && IsStatus2(s2)) << c.name;
        EXPECT_EQ(s1 & c.status1Set, c.status1Set) << c.name;
        EXPECT_EQ(s1 & c.status1Clear, 0u) << c.name;
        EXPECT_EQ(s2 & c.status2Set, c.status2Set) << c.name;
        EXPECT_EQ(s2 & c.status2Clear, 0u) << c.name;
    }
}

TEST_F(VirtualCameraTest, UnknownParameterIsAnsweredWithoutValidBitAndChangesNothing) {
    const uint32_t before1 = camera.Status1();
    const uint32_t before2 = camera.Status2();
    // Without the valid bit the reply is the bare echo, with the function in the top byte: Lamp
    // comes back as 0x03000000, and the raw word 0x00400005, function 0x40 above parameter 5, as
    // 0x40000000.
    EXPECT_EQ(Send(CameraFunction::Lamp, 7), 0x03000000u);
    EXPECT_EQ(Send(CameraFunction::ImageRecall, 9), 0x14000000u);
    EXPECT_EQ(Send(CameraFunction::PictureSize, 3), 0x31000000u);
    EXPECT_EQ(camera.Execute(0x00400005u), 0x40000000u);
    EXPECT_EQ(camera.Status1(), before1);
    EXPECT_EQ(camera.Status2(), before2);
}

TEST(VirtualCameraReady, BusyUntilReadyTime) {
    uint64_t now = 0;
    // Ready at 1500 ms: the reply to 0x00610000 (function 0x61, parameter 0), read as a status-1
    // word, carries the busy bit at 0 and at 1499 and drops it exactly at 1500.
    VirtualCamera camera(1500, [&] { return now; });
    EXPECT_NE(camera.Execute(0x00610000) & status1::kBusy, 0u);
    now = 1499;
    EXPECT_NE(camera.Execute(0x00610000) & status1::kBusy, 0u);
    now = 1500;
    EXPECT_EQ(camera.Execute(0x00610000) & status1::kBusy, 0u);
}

TEST_F(VirtualCameraTest, ZoomReadingMovesWhileHeldAndStopsOnStop) {
    EXPECT_EQ(Send(CameraFunction::QueryZoom, 0), 0x69800000u);
    Send(CameraFunction::Zoom, 5);  // tele
    now += 500;
    // While tele is held the reading climbs one position per millisecond: 500 ms gives 500, and
    // 1000 ms gives 1000, where StopMotion then holds it for the next 2000 ms.
    EXPECT_EQ(Send(CameraFunction::QueryZoom, 0), 0x69800000u | 500);
    now += 500;
    EXPECT_EQ(camera.ZoomPosition(), 1000);
    Send(CameraFunction::StopMotion, 5);
    now += 2000;
    EXPECT_EQ(Send(CameraFunction::QueryZoom, 0), 0x69800000u | 1000);
    // Wide runs back and stops at the end of its travel.
    Send(CameraFunction::Zoom, 0xA);
    // 5000 ms of wide from 1000 would run far past 0, so the position stops at 0.
    now += 5000;
    EXPECT_EQ(camera.ZoomPosition(), 0);
    Send(CameraFunction::StopMotion, 5);
    // Tele all the way into digital zoom, then the end stop.
    Send(CameraFunction::Zoom, 5);
    now += 1700;
    // 1700 ms of tele from 0 reach position 1700, which the reply classifies as digital zoom;
    // 10000 ms more stop at kZoomMax.
    EXPECT_EQ(ClassifyZoomReply(Send(CameraFunction::QueryZoom, 0)), ZoomReading::Digital);
    now += 10000;
    EXPECT_EQ(camera.ZoomPosition(), kZoomMax);
}

TEST_F(VirtualCameraTest, IrisFocusAndGainsMoveWhileHeld) {
    const uint16_t iris = camera.IrisPosition();
    Send(CameraFunction::Iris, 0xA);  // close
    now += 250;
    // 250 ms of closing lower the iris by 128 from where it started, and the query reply carries
    // the position in its low bits.
    EXPECT_EQ(Send(CameraFunction::QueryIris, 0), 0x65800000u | (iris - 128));
    // A new held command settles the old one where it was.
    Send(CameraFunction::RedGain, 5);
    // Starting red gain ends the iris motion, so the next 1000 ms move only the gain, to 50; blue
    // then reaches -20 after 400 ms, one step per 20 ms.
    now += 1000;
    EXPECT_EQ(camera.IrisPosition(), iris - 128);
    EXPECT_EQ(camera.RedGain(), 50);
    Send(CameraFunction::BlueGain, 0xA);
    now += 400;
    Send(CameraFunction::StopMotion, 5);
    EXPECT_EQ(camera.BlueGain(), -20);
    Send(CameraFunction::Focus, 0xA);
    now += 200;
    Send(CameraFunction::StopMotion, 5);
    EXPECT_EQ(camera.FocusPosition(), VirtualCamera::kFocusSharp - 100);
    Send(CameraFunction::AutoFocus, 5);
    Send(CameraFunction::WhiteBalance, 5);
    // AutoFocus returns focus to kFocusSharp and WhiteBalance zeroes both gains.
    EXPECT_EQ(camera.FocusPosition(), VirtualCamera::kFocusSharp);
    EXPECT_EQ(camera.RedGain(), 0);
    EXPECT_EQ(camera.BlueGain(), 0);
}

TEST_F(VirtualCameraTest, PresetsRestoreLensAndLamp) {
    Send(CameraFunction::Zoom, 5);
    now += 300;
    Send(CameraFunction::StopMotion, 5);
    Send(CameraFunction::Lamp, kLampUpper);
    // Preset 2 stores zoom 300 and the upper lamp; after 900 ms more zoom and lamps off, executing
    // it brings both back.
    Send(CameraFunction::PresetSave, 2);
    Send(CameraFunction::Zoom, 5);
    now += 900;
    Send(CameraFunction::Lamp, kLampsOff);
    Send(CameraFunction::PresetExecute, 2);
    EXPECT_EQ(camera.ZoomPosition(), 300);
    EXPECT_NE(camera.Status1() & status1::kUpperLamp, 0u);
    // An empty preset leaves everything where it is.
    Send(CameraFunction::PresetExecute, 4);
    EXPECT_EQ(camera.ZoomPosition(), 300);
}

TEST_F(VirtualCameraTest, FramesFollowPictureSizeAndComeInTransfers) {
    // Each row reads `transfers` pieces of `transfer` bytes after choosing a picture size; a
    // half-size frame is 655360 bytes, so at full size it takes two transfers of that size.
    struct SizeCase {
        uint16_t parameter;
        uint32_t transfer;
        uint32_t transfers;
    };
    // Whole frames at USB 2.0 (two transfers at full size) and the strips of USB 1.1.
    const SizeCase cases[] = {{0, 1310720, 2}, {1, 655360, 1}, {2, 163840, 1},
                              {0, 81920, 32},  {1, 81920, 8},  {2, 40960, 4}};
    std::vector<uint8_t> buffer(1310720);
    for (const SizeCase& c : cases) {
        Send(CameraFunction::PictureSize, c.parameter);
        for (uint32_t i = 0; i < c.transfers; ++i) {
            EXPECT_EQ(camera.Read(buffer.data(), c.transfer), c.transfer) << c.parameter;
        }
        // The frame is used up: the next transfer begins the next frame.
        EXPECT_EQ(camera.Read(buffer.data(), c.transfer), c.transfer);
        // Drops the rest of the current frame so the next row starts on a fresh one.
        camera.RestartFrame();
    }
    // A transfer larger than what is left of the frame delivers only the rest.
    Send(CameraFunction::PictureSize, 2);
    EXPECT_EQ(camera.Read(buffer.data(), 100000), 100000u);
    // A quarter frame is 163840 bytes: 100000 are read, then only the remaining 63840.
    EXPECT_EQ(camera.Read(buffer.data(), 100000), 63840u);
}

}  // namespace
}  // namespace zvp
