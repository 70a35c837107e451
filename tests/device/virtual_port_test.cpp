/*
 * Tests for the simulated camera port, run on a hand-moved clock: each PortFixture gives the port
 * a clock lambda that reads nowUs and a sleep lambda that records the requested length and
 * advances nowUs, so bus pacing shows up as recorded sleeps instead of real waiting. A case parses
 * an option string into VirtualCameraOptions, opens a device path and drives everything through
 * Control: vendor requests carrying command words, pipe information, pipe reads and pipe resets.
 * Fault options in the string are checked by the sequence of results, byte counts, command log and
 * handle counts they produce.
 */
#include "device/virtual_port.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace zvp {
namespace {

// The port on a hand-moved clock; a sleep moves it by its length plus however
// late the test lets it wake.
struct PortFixture {
    // The clock the port reads. Only the sleep lambda and the tests themselves move it.
    uint64_t nowUs = 0;
    // Added to every sleep the port asks for, to stand for a timer that wakes late.
    uint64_t wakeLateUs = 0;
    // Each sleep length the port asked for, in order. Some tests clear it before a read so that it
    // holds that read's sleeps alone.
    std::vector<uint64_t> sleeps;
    // Declared after the fields the lambdas read, so they are already initialised if the port
    // calls its clock or sleep while it is being constructed.
    VirtualPort port;

    explicit PortFixture(const std::string& text)
        : port(
              Options(text), [this] { return nowUs; },
              [this](uint64_t us) {
                  sleeps.push_back(us);
                  nowUs += us + wakeLateUs;
              }) {}

    // A parse failure is reported as a test failure together with the parser's message, but the
    // default options are still returned, so the test runs on.
    static VirtualCameraOptions Options(const std::string& text) {
        VirtualCameraOptions options;
        std::string error;
        EXPECT_TRUE(ParseVirtualCameraOptions(text, &options, &error)) << error;
        return options;
    }

    // Sends one camera command as a vendor request and builds the reply word from the four reply
    // bytes with AssembleReply. The bytes start at zero, and reply is written even when the
    // request fails. For example, command 0x00610000 on a fresh port yields 0x61800000.
    ControlResult Vendor(PortHandle handle, uint32_t command, uint32_t* reply) {
        const VendorRequestBlock block = MakeVendorRequest(kCameraRequest, command);
        uint8_t bytes[4] = {};
        uint32_t returned = 0;
        const ControlResult result =
            port.Control(handle, kIoctlVendorRequest, &block, sizeof block, bytes, 4, &returned);
        *reply = AssembleReply(bytes);
        return result;
    }
    // The picture pipe's number goes in as a 4-byte input, and the whole buffer is offered as
    // output.
    ControlResult ReadPipe(PortHandle handle, std::vector<uint8_t>* buffer, uint32_t* returned) {
        const uint32_t pipe = kPicturePipe;
        return port.Control(handle, kIoctlReadPipe, &pipe, 4, buffer->data(),
                            static_cast<uint32_t>(buffer->size()), returned);
    }
};

TEST(VirtualPort, PublishesItsDeviceObjectsOnly) {
    PortFixture f("index=0,also=3,bus=0");
    EXPECT_NE(f.port.Open("\\\\.\\ZVP4170KRA-0"), nullptr);
    EXPECT_NE(f.port.Open("\\\\.\\ZVP4170KRA-3"), nullptr);
    EXPECT_EQ(f.port.Open("\\\\.\\ZVP4170KRA-1"), nullptr);
    EXPECT_EQ(f.port.Open("ZVP4170KRA-0"), nullptr);  // no device path prefix
    EXPECT_EQ(f.port.Open("\\\\.\\ZVP4170KRA-00"), nullptr);
    EXPECT_EQ(f.port.openHandles(), 2u);
    EXPECT_EQ(f.port.openAttempts(), 5u);
}

TEST(VirtualPort, PipeInformationTellsTheBusSpeed) {
    // The bus speed shows in the 16-bit little-endian field at bytes 36 and 37: 512 for usb2 and
    // 64 for usb1.
    for (const auto& [text, packet] : {std::pair{"usb2", 512}, std::pair{"usb1", 64}}) {
        PortFixture f(text);
        PortHandle handle = f.port.Open("\\\\.\\ZVP4170KRA-0");
        // Filled with 0xCC so that the zero at byte 100 proves the port clears the part of the
        // buffer it does not set.
        std::vector<uint8_t> reply(kPipeInfoSize, 0xCC);
        uint32_t returned = 0;
        EXPECT_EQ(f.port.Control(handle, kIoctlPipeInfo, nullptr, 0, reply.data(), kPipeInfoSize,
                                 &returned),
                  ControlResult::Success());
        EXPECT_EQ(reply[36] | (reply[37] << 8), packet) << text;
        EXPECT_EQ(reply[100], 0);  // the rest of the buffer is cleared
        // An output buffer of 100 bytes, shorter than kPipeInfoSize, fails with code 122.
        EXPECT_EQ(f.port.Control(handle, kIoctlPipeInfo, nullptr, 0, reply.data(), 100, &returned),
                  ControlResult::Failure(122));
    }
    // pipeinfoerror makes the pipe-information request fail with the code it gives.
    PortFixture failing("pipeinfoerror=31");
    std::vector<uint8_t> reply(kPipeInfoSize);
    uint32_t returned = 0;
    EXPECT_EQ(failing.port.Control(failing.port.Open("\\\\.\\ZVP4170KRA-0"), kIoctlPipeInfo,
                                   nullptr, 0, reply.data(), kPipeInfoSize, &returned),
              ControlResult::Failure(31));
}

TEST(VirtualPort, VendorRequestCarriesCommandWords) {
    PortFixture f("bus=0");
    PortHandle handle = f.port.Open("\\\\.\\ZVP4170KRA-0");
    uint32_t reply = 0;
    // The port keeps state between commands: the reply to 0x00610000 changes from 0x61800000 to
    // 0x61800004 once 0x00030005 has been sent.
    EXPECT_EQ(f.Vendor(handle, 0x00610000, &reply), ControlResult::Success());
    EXPECT_EQ(reply, 0x61800000u);
    EXPECT_EQ(f.Vendor(handle, 0x00030005, &reply), ControlResult::Success());
    EXPECT_EQ(f.Vendor(handle, 0x00610000, &reply), ControlResult::Success());
    EXPECT_EQ(reply, 0x61800004u);
    // Every command word is logged in the order sent, repeats included.
    EXPECT_EQ(f.port.commandLog(), (std::vector<uint32_t>{0x00610000, 0x00030005, 0x00610000}));

    // Malformed blocks and buffers are refused, as the driver would.
    VendorRequestBlock block = MakeVendorRequest(kCameraRequest, 0x00610000);
    uint8_t bytes[4];
    uint32_t returned = 0;
    // Each of these breaks one requirement and fails with 87: an input of 9 bytes instead of 10, a
    // reply buffer of 3 bytes instead of 4, a direction other than the one MakeVendorRequest sets,
    // and an unknown control code.
    EXPECT_EQ(f.port.Control(handle, kIoctlVendorRequest, &block, 9, bytes, 4, &returned),
              ControlResult::Failure(87));
    EXPECT_EQ(f.port.Control(handle, kIoctlVendorRequest, &block, 10, bytes, 3, &returned),
              ControlResult::Failure(87));
    block.direction = 0;
    EXPECT_EQ(f.port.Control(handle, kIoctlVendorRequest, &block, 10, bytes, 4, &returned),
              ControlResult::Failure(87));
    EXPECT_EQ(f.port.Control(handle, 0x222004, &block, 10, bytes, 4, &returned),
              ControlResult::Failure(87));
    // After Close, the same handle value is refused with kErrorInvalidHandle rather than reaching
    // the device.
    f.port.Close(handle);
    EXPECT_EQ(f.Vendor(handle, 0x00610000, &reply), ControlResult::Failure(kErrorInvalidHandle));
}

TEST(VirtualPort, ControlErrorFaultWindow) {
    // ctlafter=1 lets one request through, and then ctlcount=2 fails the next two with code 31.
    // After that, requests succeed again, which gives ok, failed, failed, ok.
    PortFixture f("ctlerror=31,ctlafter=1,ctlcount=2,bus=0");
    PortHandle handle = f.port.Open("\\\\.\\ZVP4170KRA-0");
    uint32_t reply = 0;
    std::vector<ControlResult> results;
    for (int i = 0; i < 4; ++i) {
        results.push_back(f.Vendor(handle, 0x00610000, &reply));
    }
    const ControlResult ok = ControlResult::Success(), failed = ControlResult::Failure(31);
    EXPECT_EQ(results, (std::vector<ControlResult>{ok, failed, failed, ok}));
}

TEST(VirtualPort, ReadsAreTransfersOfTheFrameAndPacedLikeTheBus) {
    PortFixture f("usb2");  // 40 MB/s
    PortHandle handle = f.port.Open("\\\\.\\ZVP4170KRA-0");
    uint32_t reply = 0;
    // Selects the full-size frame, so the read of 1,310,720 bytes below is half a full frame.
    f.Vendor(handle, 0x00310000, &reply);  // full size
    std::vector<uint8_t> half(1310720);
    uint32_t returned = 0;
    EXPECT_EQ(f.ReadPipe(handle, &half, &returned), ControlResult::Success());
    EXPECT_EQ(returned, 1310720u);
    // 40 MB/s is 40 bytes per microsecond, so 1,310,720 / 40 = 32,768 µs. At usb1's 1 byte per
    // microsecond, 81,920 bytes take 81,920 µs.
    EXPECT_EQ(f.sleeps, (std::vector<uint64_t>{32768}));  // 1,310,720 bytes at 40 MB/s

    PortFixture slow("usb1");  // 1 MB/s
    PortHandle slowHandle = slow.port.Open("\\\\.\\ZVP4170KRA-0");
    std::vector<uint8_t> strip(81920);
    EXPECT_EQ(slow.ReadPipe(slowHandle, &strip, &returned), ControlResult::Success());
    EXPECT_EQ(slow.sleeps, (std::vector<uint64_t>{81920}));

    // Pipe 0 is not the picture pipe, so the read is refused with 87.
    const uint32_t wrongPipe = 0;
    EXPECT_EQ(f.port.Control(handle, kIoctlReadPipe, &wrongPipe, 4, half.data(), 100, &returned),
              ControlResult::Failure(87));
}

// Each read ends when the bus has carried it after the previous one. A sleep
// of the port's own that wakes late is made up by the next read, so timer
// rounding does not slow the camera down; the host's own pauses between reads
// are its own loss.
TEST(VirtualPort, ReadsFollowTheBusScheduleWithoutDrift) {
    // 655,360 bytes / 40 bytes per µs = 16,384 µs.
    constexpr uint64_t kHalfFrameUs = 16384;  // 655,360 bytes at 40 MB/s
    const struct {
        uint64_t hostGapUs;  // from the previous read's return to this read
        uint64_t wakeLateUs;
        uint64_t sleepUs;
        const char* what;
    } reads[] = {
        {0, 2100, kHalfFrameUs, "the first transfer, woken 2.1 ms late"},
        {0, 0, kHalfFrameUs - 2100, "the late wake-up is made up at once"},
        {500, 3000, kHalfFrameUs, "the host's half millisecond is its own"},
        {0, 9000, kHalfFrameUs - 3000, "the 3 ms late wake-up is made up"},
        {0, 0, kHalfFrameUs - VirtualPort::kLateWakeCreditUs,
         "a wake-up 9 ms late is made up by 4 ms only"},
        {20000, 0, kHalfFrameUs, "after a pause nothing is banked"},
    };
    PortFixture f("usb2");
    PortHandle handle = f.port.Open("\\\\.\\ZVP4170KRA-0");
    std::vector<uint8_t> frame(655360);
    // Traced: the first read sleeps 16,384 and wakes 2,100 late, so the next sleeps 14,284. A 500
    // µs host gap is not credited, so that read sleeps the full 16,384 and wakes 3,000 late; the
    // next sleeps 13,384 and wakes 9,000 late. The one after that gets back only
    // kLateWakeCreditUs. After a 20,000 µs gap, the sleep is full again.
    for (const auto& read : reads) {
        f.sleeps.clear();
        // Time the host spends between reads; the clock moves before the read starts.
        f.nowUs += read.hostGapUs;
        // This read's sleep wakes this late; the effect shows in the next read's sleep.
        f.wakeLateUs = read.wakeLateUs;
        uint32_t returned = 0;
        EXPECT_EQ(f.ReadPipe(handle, &frame, &returned), ControlResult::Success()) << read.what;
        EXPECT_EQ(f.sleeps, (std::vector<uint64_t>{read.sleepUs})) << read.what;
    }

    // Back to back with every wake-up 1.5 ms late, a hundred transfers still
    // take a hundred bus times (and the last wake-up's lateness).
    PortFixture steady("usb2");
    PortHandle steadyHandle = steady.port.Open("\\\\.\\ZVP4170KRA-0");
    steady.wakeLateUs = 1500;
    for (int i = 0; i < 100; ++i) {
        uint32_t returned = 0;
        steady.ReadPipe(steadyHandle, &frame, &returned);
    }
    // Sleeps total 16,384 + 99 × (16,384 − 1,500), and wake-ups add 100 × 1,500. That sums to 100
    // × 16,384 + 1,500, since only the last lateness is not made up.
    EXPECT_EQ(steady.nowUs, 100 * kHalfFrameUs + 1500);
}

TEST(VirtualPort, FailingShortAndHangingReads) {
    // failread=2 fails the second read and hangread=3 hangs the third. shortread=4 with
    // shortreadcount=2 makes reads four and five return half the buffer; read six is full again.
    PortFixture f("failread=2,hangread=3,shortread=4,shortreadcount=2,bus=0");
    PortHandle handle = f.port.Open("\\\\.\\ZVP4170KRA-0");
    std::vector<uint8_t> buffer(655360);
    uint32_t returned = 0;
    EXPECT_EQ(f.ReadPipe(handle, &buffer, &returned), ControlResult::Success());
    EXPECT_EQ(returned, 655360u);
    EXPECT_EQ(f.ReadPipe(handle, &buffer, &returned), ControlResult::Failure(kErrorGenFailure));
    ControlResult hungResult;
    // The hanging read blocks inside Control, so it runs on its own thread. The main thread waits
    // until hungRequests counts it before releasing, so the release is not issued before the read
    // is waiting.
    std::thread reader([&] {
        uint32_t ignored = 0;
        hungResult = f.ReadPipe(handle, &buffer, &ignored);
    });
    while (f.port.hungRequests() == 0) {
        std::this_thread::yield();
    }
    f.port.ReleaseHangs();
    reader.join();
    // A released hang ends as kErrorDeviceNotConnected, and the hang count drops back to zero.
    EXPECT_EQ(hungResult, ControlResult::Failure(kErrorDeviceNotConnected));
    EXPECT_EQ(f.port.hungRequests(), 0u);
    // Short transfers say so in their byte count; the driver still calls them done.
    for (const uint32_t expected : {327680u, 327680u, 655360u}) {
        EXPECT_EQ(f.ReadPipe(handle, &buffer, &returned), ControlResult::Success());
        EXPECT_EQ(returned, expected);
    }
}

TEST(VirtualPort, RefusedResets) {
    const uint32_t pipe = kPicturePipe;
    uint32_t returned = 0;
    // A pipe reset succeeds by default; refusereset makes it fail with kErrorInvalidFunction.
    for (const auto& [text, expected] :
         {std::pair{"bus=0", ControlResult::Success()},
          std::pair{"bus=0,refusereset", ControlResult::Failure(kErrorInvalidFunction)}}) {
        PortFixture f(text);
        PortHandle handle = f.port.Open("\\\\.\\ZVP4170KRA-0");
        EXPECT_EQ(f.port.Control(handle, kIoctlResetPipe, &pipe, 4, nullptr, 0, &returned),
                  expected)
            << text;
    }
}

// Only the transfers of a full-resolution frame fail, from the chosen one on;
// the smaller live frames go on being read.
TEST(VirtualPort, FailingFullResolutionReads) {
    // failfullread=2 counts only full-resolution transfers of 1,310,720 bytes. The first succeeds,
    // and the second and every later one fail, while 655,360-byte reads keep succeeding. Here only
    // the buffer length tells the two kinds apart, since no size command is sent.
    PortFixture f("failfullread=2,bus=0");
    PortHandle handle = f.port.Open("\\\\.\\ZVP4170KRA-0");
    std::vector<uint8_t> half(655360);
    std::vector<uint8_t> fullHalf(1310720);
    uint32_t returned = 0;
    EXPECT_EQ(f.ReadPipe(handle, &fullHalf, &returned), ControlResult::Success());
    EXPECT_EQ(f.ReadPipe(handle, &half, &returned), ControlResult::Success());
    EXPECT_EQ(f.ReadPipe(handle, &fullHalf, &returned), ControlResult::Failure(kErrorGenFailure));
    EXPECT_EQ(f.ReadPipe(handle, &half, &returned), ControlResult::Success());
    EXPECT_EQ(f.ReadPipe(handle, &fullHalf, &returned), ControlResult::Failure(kErrorGenFailure));
}

TEST(VirtualPort, UnplugAndReplugUnderAnotherIndex) {
    // vanish=2 unplugs the device at the second request, and reindex=5 brings it back under index
    // 5. With absent=100, it returns only once the test moves the clock to 100,000 µs.
    PortFixture f("index=0,vanish=2,reindex=5,absent=100,bus=0");
    PortHandle handle = f.port.Open("\\\\.\\ZVP4170KRA-0");
    uint32_t reply = 0;
    EXPECT_EQ(f.Vendor(handle, 0x00610000, &reply), ControlResult::Success());
    EXPECT_EQ(f.Vendor(handle, 0x00610000, &reply),
              ControlResult::Failure(kErrorDeviceNotConnected));
    EXPECT_EQ(f.Vendor(handle, 0x00610000, &reply),
              ControlResult::Failure(kErrorDeviceNotConnected));
    EXPECT_EQ(f.port.Open("\\\\.\\ZVP4170KRA-5"), nullptr);  // still away
    f.nowUs = 100000;
    // After the replug, the old index 0 is no longer published.
    EXPECT_EQ(f.port.Open("\\\\.\\ZVP4170KRA-0"), nullptr);
    PortHandle back = f.port.Open("\\\\.\\ZVP4170KRA-5");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(f.Vendor(back, 0x00610000, &reply), ControlResult::Success());
    // The handle from before the unplug stays dead.
    EXPECT_EQ(f.Vendor(handle, 0x00610000, &reply),
              ControlResult::Failure(kErrorDeviceNotConnected));
}

TEST(VirtualPortEnvironment, UnsetMeansRealDriverAndBadValuesAreRefused) {
    bool useVirtual = true;
    std::string error;
    // An unset variable (null) gives no port and clears useVirtual. A bad value also gives no port
    // but leaves useVirtual true, with an error naming the bad token, so a caller can tell a
    // refusal from an unset variable.
    EXPECT_EQ(VirtualPortFromEnvironment(nullptr, &useVirtual, &error), nullptr);
    EXPECT_FALSE(useVirtual);
    auto port = VirtualPortFromEnvironment("usb1,index=2", &useVirtual, &error);
    ASSERT_NE(port, nullptr);
    EXPECT_TRUE(useVirtual);
    // usb1 turns highSpeed off.
    EXPECT_FALSE(port->options().highSpeed);
    EXPECT_EQ(VirtualPortFromEnvironment("usb9", &useVirtual, &error), nullptr);
    EXPECT_TRUE(useVirtual);
    EXPECT_NE(error.find("usb9"), std::string::npos);
}

}  // namespace
}  // namespace zvp

namespace zvp {
namespace {

TEST(VirtualPort, ALostTransferRestartsTheFrame) {
    PortFixture f("usb1,failread=4,bus=0");
    PortHandle handle = f.port.Open("\\\\.\\ZVP4170KRA-0");
    uint32_t reply = 0;
    // 0x00310001 selects 640 x 512; 640 × 512 × 2 bytes = 655,360, which is eight strips of
    // 81,920.
    f.Vendor(handle, 0x00310001, &reply);  // 640 x 512: eight strips of 81,920 bytes
    std::vector<uint8_t> first(81920), strip(81920);
    uint32_t returned = 0;
    ASSERT_EQ(f.ReadPipe(handle, &first, &returned), ControlResult::Success());
    ASSERT_EQ(f.ReadPipe(handle, &strip, &returned), ControlResult::Success());
    ASSERT_EQ(f.ReadPipe(handle, &strip, &returned), ControlResult::Success());
    // Strips at different positions carry different bytes, so the later equality really shows a
    // return to the top strip.
    EXPECT_NE(strip, first);
    // failread=4 loses the fourth transfer, and the read after it starts a new frame at its top
    // strip instead of continuing with strip four.
    ASSERT_EQ(f.ReadPipe(handle, &strip, &returned), ControlResult::Failure(kErrorGenFailure));
    ASSERT_EQ(f.ReadPipe(handle, &strip, &returned), ControlResult::Success());
    EXPECT_EQ(strip, first);  // the top strip of a new frame
}

}  // namespace
}  // namespace zvp
