/*
 * Exercises the simulated camera driver through its control, read-planning and pacing entry
 * points, each test building a DriverCamera from an option string such as "usb2" or "failread=2".
 * The Rig helper parses the options, opens the camera at its configured index at time 0 and keeps
 * the returned generation, which every later Control and PlanRead call passes back. A call
 * carrying a generation from before an unplug keeps failing. Answers come back as a DriverAnswer
 * whose kind is Done, Failed or Hang, with an error code on failure. The last test goes through
 * the bridge, where rejected options yield a null camera.
 */
#include "device/test_driver/driver_camera.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/camera_commands.h"
#include "device/driver_port.h"
#include "device/test_driver/camera_bridge.h"

namespace zvp {
namespace {

using Kind = DriverAnswer::Kind;

// A parse failure is reported as a test failure with the parser's message, and the options are
// still returned so the caller can carry on.
VirtualCameraOptions Options(const std::string& text) {
    VirtualCameraOptions options;
    std::string error;
    EXPECT_TRUE(ParseVirtualCameraOptions(text, &options, &error)) << error;
    return options;
}

struct Rig {
    DriverCamera camera;
    uint32_t generation = 0;

    // Opening at the camera's own index at time 0 stores the generation that Vendor, Reset and
    // Plan pass back; a failed Open is recorded but does not stop construction.
    explicit Rig(const std::string& text) : camera(Options(text), 0) {
        EXPECT_TRUE(camera.Open(camera.options().index, 0, &generation));
    }

    // Sends one camera vendor request carrying command into a 4-byte reply buffer; the reply word
    // is assembled from those bytes only when reply is given, and nowMs lets a test place the
    // request in time.
    DriverAnswer Vendor(uint32_t command, uint32_t* reply = nullptr, uint64_t nowMs = 0) {
        const VendorRequestBlock block = MakeVendorRequest(kCameraRequest, command);
        uint8_t bytes[4] = {};
        const DriverAnswer answer =
            camera.Control(generation, kIoctlVendorRequest,
                           reinterpret_cast<const uint8_t*>(&block), sizeof block, bytes, 4, nowMs);
        if (reply) {
            *reply = AssembleReply(bytes);
        }
        return answer;
    }
    // The pipe number travels as its 4 raw bytes; the default is the picture pipe, so only a test
    // passing another value reaches the invalid-pipe path.
    DriverAnswer Reset(uint32_t pipe = kPicturePipe) {
        return camera.Control(generation, kIoctlResetPipe, reinterpret_cast<const uint8_t*>(&pipe),
                              4, nullptr, 0, 0);
    }
    // Plans a read of size bytes on the picture pipe at time 0; the ReadPlan carries the answer
    // and, for a Done plan, whether it starts a new frame.
    ReadPlan Plan(uint32_t size) {
        const uint32_t pipe = kPicturePipe;
        return camera.PlanRead(generation, reinterpret_cast<const uint8_t*>(&pipe), 4, size, 0);
    }
};

TEST(DriverCamera, CreatesEachDeviceObjectItMayPublishOnce) {
    // also=2 repeats the main index and reindex=7 is a device the camera may publish later, so the
    // expected list {2, 5, 7} holds each index once.
    DriverCamera camera(Options("index=2,also=5,also=2,vanish=3,reindex=7"), 0);
    uint32_t indices[DriverCamera::kMaxDevices];
    const uint32_t count = camera.DeviceIndices(indices);
    EXPECT_EQ(std::vector<uint32_t>(indices, indices + count), (std::vector<uint32_t>{2, 5, 7}));
}

TEST(DriverCamera, AnUnpluggedCameraComesBackUnderItsNewIndexAndOldHandlesStayDead) {
    // The camera is opened at index 0 at time 0; absent=100 keeps it away for 100 ms after the
    // unplug at 10 ms, so its return is due at 110.
    Rig rig("index=0,also=1,vanish=2,reindex=4,absent=100");
    uint32_t generation = 9;
    EXPECT_TRUE(rig.camera.Open(1, 0, &generation));
    // Index 4 is the reindex target and cannot be opened before the camera has come back under it.
    EXPECT_FALSE(rig.camera.Open(4, 0, &generation));
    EXPECT_EQ(rig.Vendor(0x00610000).kind, Kind::Done);
    // The second vendor request, stamped at 10 ms, is the one that meets the unplug.
    const DriverAnswer unplug = rig.Vendor(0x00610000, nullptr, 10);
    EXPECT_EQ(unplug.kind, Kind::Failed);
    EXPECT_EQ(unplug.error, kErrorDeviceNotConnected);
    EXPECT_EQ(rig.Vendor(0x00610000).error, kErrorDeviceNotConnected);  // the old handle
    EXPECT_EQ(rig.Plan(100).answer.error, kErrorDeviceNotConnected);
    EXPECT_FALSE(rig.camera.Open(0, 50, &generation));
    // At 109 ms the camera is still away; at 110 it opens under index 4 only, and neither the old
    // index 0 nor the also index 1 answers any more.
    EXPECT_FALSE(rig.camera.Open(4, 109, &generation));  // still away
    ASSERT_TRUE(rig.camera.Open(4, 110, &generation));
    EXPECT_FALSE(rig.camera.Open(0, 110, &generation));
    EXPECT_FALSE(rig.camera.Open(1, 110, &generation));
    // Only the generation handed out by the reopening makes requests succeed again.
    rig.generation = generation;
    EXPECT_EQ(rig.Vendor(0x00610000).kind, Kind::Done);
}

TEST(DriverCamera, PipeInformationTellsTheSpeedOrFailsAsAsked) {
    const struct {
        const char* options;
        Kind kind;
        uint32_t error;
        int packet;
    } cases[] = {
        {"usb2", Kind::Done, 0, 512},
        {"usb1", Kind::Done, 0, 64},
        {"pipeinfoerror=31", Kind::Failed, 31, 0},
        {"pipeinfoerror=1", Kind::Failed, 1, 0},
        {"hangpipeinfo=1", Kind::Hang, 0, 0},
    };
    for (const auto& c : cases) {
        Rig rig(c.options);
        // Filling the reply with 0xCC makes any byte the driver did not write stand out.
        std::vector<uint8_t> reply(kPipeInfoSize, 0xCC);
        const DriverAnswer answer = rig.camera.Control(rig.generation, kIoctlPipeInfo, nullptr, 0,
                                                       reply.data(), kPipeInfoSize, 0);
        EXPECT_EQ(answer.kind, c.kind) << c.options;
        EXPECT_EQ(answer.error, c.error) << c.options;
        if (c.kind == Kind::Done) {
            EXPECT_EQ(answer.bytes, 56u) << c.options;
            // The packet size is read little-endian from bytes 36 and 37: 512 for usb2 and 64 for
            // usb1.
            EXPECT_EQ(reply[36] | (reply[37] << 8), c.packet) << c.options;
        }
    }
    // A 100-byte reply buffer instead of kPipeInfoSize is expected to fail with error 122.
    Rig small("");
    uint8_t reply[100];
    EXPECT_EQ(
        small.camera.Control(small.generation, kIoctlPipeInfo, nullptr, 0, reply, 100, 0).error,
        122u);
}

TEST(DriverCamera, VendorRequestsCarryCommandsOrMeetTheirFaults) {
    Rig rig("");
    uint32_t reply = 0;
    // The reply is exactly 4 bytes, the size of the buffer Vendor supplies.
    EXPECT_EQ(rig.Vendor(0x00030005, &reply).bytes, 4u);
    EXPECT_EQ(rig.Vendor(0x00610000, &reply).kind, Kind::Done);
    EXPECT_EQ(reply, 0x61800004u);  // the upper lamp is on

    // A block that is not the camera's request is refused as invalid.
    VendorRequestBlock block = MakeVendorRequest(kCameraRequest, 0x00610000);
    // Both the zeroed direction and the 10-byte length passed below differ from a well-formed
    // request.
    block.direction = 0;
    uint8_t bytes[4];
    EXPECT_EQ(rig.camera
                  .Control(rig.generation, kIoctlVendorRequest,
                           reinterpret_cast<const uint8_t*>(&block), 10, bytes, 4, 0)
                  .error,
              kErrorInvalidParameter);

    // ctlafter=1 lets the first request through; the next one fails, and ctlerror=1 arrives as
    // kErrorInvalidFunction.
    Rig refusing("ctlerror=1,ctlafter=1");
    EXPECT_EQ(refusing.Vendor(0x00610000).kind, Kind::Done);
    const DriverAnswer refused = refusing.Vendor(0x00610000);
    EXPECT_EQ(refused.kind, Kind::Failed);
    EXPECT_EQ(refused.error, kErrorInvalidFunction);

    // Requests 2 and 3 hang (hangvendor=2 for hangvendorcount=2) and request 4 succeeds again, as
    // the expected kinds show.
    Rig hanging("hangvendor=2,hangvendorcount=2");
    std::vector<Kind> kinds;
    for (int i = 0; i < 4; ++i) {
        kinds.push_back(hanging.Vendor(0x00610000).kind);
    }
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Done, Kind::Hang, Kind::Hang, Kind::Done}));
}

TEST(DriverCamera, ResetsAndUnknownCodes) {
    Rig rig("");
    EXPECT_EQ(rig.Reset().kind, Kind::Done);
    // Pipe 0 is not the picture pipe and is refused as an invalid parameter, while an unknown
    // control code is refused as an invalid function.
    EXPECT_EQ(rig.Reset(0).error, kErrorInvalidParameter);
    EXPECT_EQ(rig.camera.Control(rig.generation, 0x222004, nullptr, 0, nullptr, 0, 0).error,
              kErrorInvalidFunction);
    Rig refusing("refusereset");
    EXPECT_EQ(refusing.Reset().error, kErrorInvalidFunction);
}

TEST(DriverCamera, ReadsDeliverFramesAndMeetTheirFaults) {
    // The option numbers count reads: read 1 delivers, read 2 fails, read 3 hangs and read 4 is
    // short.
    Rig rig("failread=2,hangread=3,shortread=4");
    std::vector<uint8_t> first(655360), frame(655360);
    ReadPlan plan = rig.Plan(655360);
    ASSERT_EQ(plan.answer.kind, Kind::Done);
    EXPECT_TRUE(plan.beginFrame);
    // A Done plan is carried out by Deliver, which returns the number of bytes written into the
    // buffer.
    EXPECT_EQ(rig.camera.Deliver(plan, first.data()), 655360u);
    EXPECT_EQ(rig.Plan(655360).answer.error, kErrorGenFailure);
    EXPECT_EQ(rig.Plan(655360).answer.kind, Kind::Hang);
    // A short read delivers half of what was asked, at the top of a new frame
    // (the hung read lost the last one).
    plan = rig.Plan(655360);
    ASSERT_EQ(plan.answer.kind, Kind::Done);
    EXPECT_TRUE(plan.beginFrame);
    EXPECT_EQ(rig.camera.Deliver(plan, frame.data()), 327680u);
    // The rest of that frame comes next; a reset starts a new one.
    plan = rig.Plan(655360);
    EXPECT_FALSE(plan.beginFrame);
    EXPECT_EQ(rig.camera.Deliver(plan, frame.data()), 327680u);
    // Resetting the picture pipe makes the next plan begin a frame even though the current one was
    // only half delivered.
    EXPECT_EQ(rig.Reset().kind, Kind::Done);
    EXPECT_TRUE(rig.Plan(655360).beginFrame);
}

TEST(DriverCamera, ReadsArePacedLikeTheBus) {
    // At 40 MB/s, 40 bytes per microsecond, 655360 bytes take 16384 µs, so a read issued at 0 is
    // due at 16384.
    Rig usb2("usb2");  // 40 MB/s
    EXPECT_EQ(usb2.camera.PaceUntilUs(655360, 0), 16384u);
    // Issued at 1000 while the bus is busy until 16384, the read queues and ends at 16384 + 16384.
    EXPECT_EQ(usb2.camera.PaceUntilUs(655360, 1000), 32768u);  // behind the first
    // At 100000 the bus is idle again, so the read ends at 100000 + 16384.
    EXPECT_EQ(usb2.camera.PaceUntilUs(655360, 100000), 116384u);
    // With bus=0 pacing is off and PaceUntilUs returns 0 whatever the time.
    Rig unpaced("bus=0");
    EXPECT_EQ(unpaced.camera.PaceUntilUs(655360, 5), 0u);
}

TEST(DriverCameraBridge, RefusesOptionsTheDriverCannotCarryOut) {
    const struct {
        const char* options;
        bool accepted;
    } cases[] = {
        {"", true},
        {"usb1,index=3,ctlerror=1,pipeinfoerror=1167", true},
        {"ctlerror=31,refusereset,shortread=5", true},
        {"ctlerror=1234", false},  // no kernel status gives the caller this code
        {"pipeinfoerror=99", false},
        {"colour=7", false},
    };
    // Each option string goes to the bridge with an explicit length, and acceptance is judged by a
    // non-null camera.
    for (const auto& c : cases) {
        const std::string text = c.options;
        ZvpCamera* camera = ZvpCameraCreate(text.data(), static_cast<uint32_t>(text.size()), 0);
        EXPECT_EQ(camera != nullptr, c.accepted) << c.options;
        // Destroy is called for rejected options too, so it receives null in those cases.
        ZvpCameraDestroy(camera);
    }
}

}  // namespace
}  // namespace zvp
