#include "device/camera_device.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "device/camera_commands.h"
#include "device/camera_port_choice.h"
#include "device/virtual_port.h"

namespace zvp {
namespace {

// A CameraDevice on a virtual camera, with the port kept for inspection and
// the retry sleeps recorded instead of slept.
struct Rig {
    VirtualPort* port;
    std::vector<DWORD> sleeps;
    CameraDevice device;

    explicit Rig(const std::string& options, DWORD watchdogMs = CameraDevice::kWatchdogMs)
        : port(nullptr), device(MakePort(options, &port), watchdogMs) {
        device.SetSleeper([this](DWORD ms) { sleeps.push_back(ms); });
    }

    static std::unique_ptr<DriverPort> MakePort(const std::string& text, VirtualPort** raw) {
        VirtualCameraOptions options;
        std::string error;
        EXPECT_TRUE(ParseVirtualCameraOptions(text, &options, &error)) << error;
        options.busMBps = 0;
        auto port = std::make_unique<VirtualPort>(options);
        *raw = port.get();
        return port;
    }

    int Command(uint32_t command, uint32_t* replyWord) {
        uint8_t reply[4] = {};
        const int result = device.SendVendorRequestRetrying(kCameraRequest, command, reply, 4);
        *replyWord = AssembleReply(reply);
        return result;
    }
};

TEST(CameraDeviceSearch, FirstIndexForFindDeviceHighestForBaseName) {
    Rig rig("index=0,also=3");
    EXPECT_EQ(rig.device.FindDevice(), 1);
    EXPECT_STREQ(rig.device.deviceName(), "ZVP4170KRA-0");
    EXPECT_EQ(rig.device.FindDeviceByBaseName("ZVP4170KRA"), 1);
    EXPECT_STREQ(rig.device.deviceName(), "ZVP4170KRA-3");
    EXPECT_TRUE(rig.device.found());
    EXPECT_EQ(rig.port->openHandles(), 0u);  // every probe is closed again
    EXPECT_EQ(rig.device.FindDeviceByBaseName("NOSUCHCAMERA"), 0);
    EXPECT_FALSE(rig.device.found());
    // A base name that cannot fit the name buffer is skipped, not truncated.
    EXPECT_EQ(rig.device.FindDeviceByBaseName(std::string(70, 'Z').c_str()), 0);
}

TEST(CameraDeviceSearch, NoDeviceMeansThirtyTwoProbesAndFiveSleptAttempts) {
    Rig empty("index=5,vanish=1,absent=600000");
    // Unplug the only camera with its first request, then search for it.
    empty.device.FindDevice();
    uint32_t reply = 0;
    const uint32_t attemptsBefore = empty.port->openAttempts();
    EXPECT_EQ(empty.Command(0x00610000, &reply), -1);
    // First attempt reaches the camera and meets the unplug; the second finds
    // its name gone; attempts three to five search all 32 names after a sleep.
    EXPECT_EQ(empty.sleeps, (std::vector<DWORD>(4, 50)));
    EXPECT_EQ(empty.port->openAttempts() - attemptsBefore, 1u + 1u + 3u * 32u);
    EXPECT_FALSE(empty.device.found());

    Rig nothing("index=7");
    EXPECT_EQ(nothing.device.FindDeviceByBaseName("ZVP4170KRA-X"), 0);
    const uint32_t before = nothing.port->openAttempts();
    EXPECT_EQ(nothing.device.FindDevice(), 1);  // index 7 is the eighth probe
    EXPECT_EQ(nothing.port->openAttempts() - before, 8u);
}

TEST(CameraDeviceSearch, RetryingWithoutDeviceSleepsBeforeEachOfFiveAttempts) {
    Rig rig("index=3,vanish=1,absent=600000");
    rig.device.FindDevice();
    uint8_t reply[4];
    // Lose the camera, then start from a clean search state.
    rig.device.SendVendorRequest(kCameraRequest, 0x00610000, reply, 4);
    EXPECT_EQ(rig.device.FindDevice(), 0);
    EXPECT_FALSE(rig.device.found());
    const uint32_t before = rig.port->openAttempts();
    rig.sleeps.clear();
    EXPECT_EQ(rig.device.SendVendorRequestRetrying(kCameraRequest, 0x00610000, reply, 4), -1);
    EXPECT_EQ(rig.sleeps, (std::vector<DWORD>(5, 50)));
    EXPECT_EQ(rig.port->openAttempts() - before, 5u * 32u);
}

TEST(CameraDeviceRequests, VendorResultsMapToClasses) {
    const struct {
        const char* options;
        int expected;
    } cases[] = {
        {"", 0},           {"ctlerror=31", 1}, {"ctlerror=1167", 2}, {"ctlerror=87", 3},
        {"ctlerror=5", 3}, {"ctlerror=1", 3},  // refused as unsupported: error 1 is no success
    };
    for (const auto& c : cases) {
        Rig rig(c.options);
        ASSERT_EQ(rig.device.FindDevice(), 1);
        uint8_t reply[4] = {};
        EXPECT_EQ(rig.device.SendVendorRequest(kCameraRequest, 0x00610000, reply, 4), c.expected)
            << c.options;
        EXPECT_EQ(rig.port->openHandles(), 0u);
    }
    Rig lost("");
    uint8_t reply[4];
    EXPECT_EQ(lost.device.SendVendorRequest(kCameraRequest, 0x00610000, reply, 4),
              -1);  // not found
}

TEST(CameraDeviceRequests, VendorReplyComesBackMostSignificantByteFirst) {
    Rig rig("");
    rig.device.FindDevice();
    uint32_t reply = 0;
    EXPECT_EQ(rig.Command(0x00030005, &reply), 0);
    EXPECT_EQ(rig.Command(0x00610000, &reply), 0);
    EXPECT_EQ(reply, 0x61800004u);
}

TEST(CameraDeviceRequests, RetryingRetriesNotFunctioningAtOnceUpToFiveTimes) {
    const struct {
        const char* options;
        int expected;
        uint32_t requests;
    } cases[] = {
        {"ctlerror=31", -1, 5},
        {"ctlerror=1167", -1, 5},
        {"ctlerror=31,ctlcount=4", 0, 5},
        {"ctlerror=31,ctlcount=2", 0, 3},
        {"ctlerror=87", -1, 1},  // any other error ends at once
        {"ctlerror=1", -1, 1},   // a refused request too, though its code is 1
    };
    for (const auto& c : cases) {
        Rig rig(c.options);
        rig.device.FindDevice();
        uint32_t reply = 0;
        EXPECT_EQ(rig.Command(0x00610000, &reply), c.expected) << c.options;
        EXPECT_EQ(rig.port->vendorRequests(), c.requests) << c.options;
        EXPECT_TRUE(rig.sleeps.empty()) << c.options;
    }
}

TEST(CameraDeviceRequests, RetryingFindsARepluggedCameraUnderItsNewIndex) {
    Rig rig("index=0,vanish=1,reindex=4");
    rig.device.FindDevice();
    uint32_t reply = 0;
    EXPECT_EQ(rig.Command(0x00610000, &reply), 0);
    EXPECT_EQ(reply, 0x61800000u);
    EXPECT_STREQ(rig.device.deviceName(), "ZVP4170KRA-4");
    EXPECT_EQ(rig.sleeps, (std::vector<DWORD>{50, 50}));
}

TEST(CameraDeviceRequests, HungVendorRequestsEndAfterThreeWatchdogs) {
    // The watchdog is long enough for each worker to have reached the driver
    // call on a loaded machine: a worker killed before it started would leave
    // the port's counts short without the device behaving any differently.
    Rig rig("hangvendor=1,hangvendorcount=10", 1000);
    rig.device.FindDevice();
    uint32_t reply = 0;
    EXPECT_EQ(rig.Command(0x00610000, &reply), -1);
    EXPECT_EQ(rig.port->vendorRequests(), 3u);
    // The three workers were killed in the driver call, never returned from it,
    // and the three device handles are abandoned, not closed.
    EXPECT_EQ(rig.port->hungRequests(), 3u);
    EXPECT_EQ(rig.port->openHandles(), 3u);
    EXPECT_EQ(rig.device.SendVendorRequest(kCameraRequest, 0x00610000, &reply, 4), -1);
}

TEST(CameraDeviceSpeed, PacketSizeAtOffset36) {
    const struct {
        const char* options;
        int expected;
    } cases[] = {{"usb2", 1}, {"usb1", 0}, {"pipeinfoerror=31", 0}};
    for (const auto& c : cases) {
        Rig rig(c.options);
        rig.device.FindDevice();
        EXPECT_EQ(rig.device.QueryUsbSpeed(), c.expected) << c.options;
        EXPECT_EQ(rig.device.speed(), c.expected);
        EXPECT_NE(rig.device.QueryPipeInfo(), nullptr);
        EXPECT_EQ(rig.port->openHandles(), 0u);
    }
    // A query that never completes leaves the speed undetermined.
    Rig hung("hangpipeinfo=1", 100);
    hung.device.FindDevice();
    EXPECT_EQ(hung.device.QueryUsbSpeed(), -1);
    EXPECT_EQ(hung.port->openHandles(), 1u);  // abandoned with the killed worker
    EXPECT_EQ(hung.device.QueryUsbSpeed(), 1);
    Rig absent("");
    EXPECT_EQ(absent.device.QueryUsbSpeed(), -1);
    EXPECT_EQ(absent.device.QueryPipeInfo(), nullptr);
}

TEST(CameraDeviceStream, OpenStreamReplacesAnOpenHandle) {
    Rig rig("");
    EXPECT_EQ(rig.device.OpenStream(), nullptr);  // not found yet
    rig.device.FindDevice();
    HANDLE first = rig.device.OpenStream();
    ASSERT_NE(first, nullptr);
    HANDLE second = rig.device.OpenStream();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(rig.port->openHandles(), 1u);
    rig.device.CloseStream(true);
    EXPECT_EQ(rig.port->openHandles(), 0u);
    EXPECT_EQ(rig.device.streamHandle(), nullptr);
}

TEST(CameraDeviceStream, ReadsResetsAndFailures) {
    Rig rig("failread=2,shortread=4");
    std::vector<uint8_t> buffer(655360);
    EXPECT_EQ(rig.device.ReadPipe(kPicturePipe, buffer.data(), 655360), -1);  // no stream
    rig.device.FindDevice();
    ASSERT_NE(rig.device.OpenStream(), nullptr);
    EXPECT_EQ(rig.device.ResetPipe(kPicturePipe), 0);
    EXPECT_EQ(rig.device.ReadPipe(kPicturePipe, buffer.data(), 655360), 0);
    EXPECT_EQ(rig.device.ReadPipe(kPicturePipe, buffer.data(), 655360), 1);  // failed
    EXPECT_EQ(rig.device.ReadPipe(kPicturePipe, buffer.data(), 655360), 0);
    // Half a frame is not a frame: the rest of the buffer would be stale, and
    // the camera is out of step until a new frame is started.
    EXPECT_EQ(rig.device.ReadPipe(kPicturePipe, buffer.data(), 655360), 1);
    EXPECT_EQ(rig.device.ReadPipe(kPicturePipe, buffer.data(), 655360), 1);
    EXPECT_EQ(rig.device.ResetPipe(kPicturePipe), 0);
    EXPECT_EQ(rig.device.ReadPipe(kPicturePipe, buffer.data(), 655360), 0);
    // A reset that came back is done with, even one the driver refused.
    EXPECT_EQ(rig.device.ResetPipe(7), 0);
    Rig refusing("refusereset");
    refusing.device.FindDevice();
    EXPECT_EQ(refusing.device.ResetPipe(kPicturePipe), 0);
    rig.device.CloseStream(true);
    EXPECT_EQ(rig.port->openHandles(), 0u);
}

TEST(CameraDeviceStream, HungReadEndsAfterTheWatchdogAndItsHandleIsAbandoned) {
    Rig rig("hangread=1", 150);
    rig.device.FindDevice();
    ASSERT_NE(rig.device.OpenStream(), nullptr);
    std::vector<uint8_t> buffer(655360);
    EXPECT_EQ(rig.device.ReadPipe(kPicturePipe, buffer.data(), 655360), -1);
    EXPECT_EQ(rig.port->hungRequests(), 1u);  // killed inside the driver call
    rig.device.CloseStream(false);
    EXPECT_EQ(rig.device.streamHandle(), nullptr);
    EXPECT_EQ(rig.port->openHandles(), 1u);  // forgotten, not closed
    // The pipeline's recovery: a fresh stream and a reset, then reads go on
    // on a new worker; the terminated one is never handed out again.
    const size_t startedBefore = rig.device.workersStarted();
    ASSERT_NE(rig.device.OpenStream(), nullptr);
    EXPECT_EQ(rig.device.ResetPipe(kPicturePipe), 0);
    EXPECT_EQ(rig.device.ReadPipe(kPicturePipe, buffer.data(), 655360), 0);
    EXPECT_EQ(rig.device.workersStarted(), startedBefore + 1);
}

// The virtual camera, keeping a handle to the thread of the latest request.
class ThreadNotingPort : public DriverPort {
public:
    explicit ThreadNotingPort(const VirtualCameraOptions& options) : camera_(options) {}
    ~ThreadNotingPort() override {
        if (lastThread) {
            CloseHandle(lastThread);
        }
    }
    PortHandle Open(const char* path) override { return camera_.Open(path); }
    void Close(PortHandle handle) override { camera_.Close(handle); }
    ControlResult Control(PortHandle handle, uint32_t code, const void* input, uint32_t inputSize,
                          void* output, uint32_t outputSize, uint32_t* bytesReturned) override {
        HANDLE thread = nullptr;
        DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &thread,
                        SYNCHRONIZE, FALSE, 0);
        HANDLE previous = lastThread.exchange(thread);
        if (previous) {
            CloseHandle(previous);
        }
        return camera_.Control(handle, code, input, inputSize, output, outputSize, bytesReturned);
    }
    uint32_t hungRequests() const { return camera_.hungRequests(); }
    // Taken over by the test before the port goes.
    std::atomic<HANDLE> lastThread{nullptr};

private:
    VirtualPort camera_;
};

DWORD WINAPI ReadForever(void* device) {
    static uint8_t buffer[655360];
    static_cast<CameraDevice*>(device)->ReadPipe(kPicturePipe, buffer, sizeof buffer);
    return 0;
}

// A stuck reader is terminated by the program while its request still hangs in
// the driver, long before the watchdog; the device going away then must end
// the hung worker at once, before the port it is stuck in goes with it.
TEST(CameraDeviceStream, DestructionEndsAWorkerStillInItsRequest) {
    VirtualCameraOptions options;
    options.busMBps = 0;
    options.hangRead = 1;
    auto owned = std::make_unique<ThreadNotingPort>(options);
    ThreadNotingPort* port = owned.get();
    auto device = std::make_unique<CameraDevice>(std::move(owned), CameraDevice::kWatchdogMs);
    device->FindDevice();
    ASSERT_NE(device->OpenStream(), nullptr);
    HANDLE reader = CreateThread(nullptr, 0, ReadForever, device.get(), 0, nullptr);
    ASSERT_NE(reader, nullptr);
    for (int i = 0; i < 500 && port->hungRequests() == 0; ++i) {
        Sleep(10);
    }
    ASSERT_EQ(port->hungRequests(), 1u);
    TerminateThread(reader, 1);
    WaitForSingleObject(reader, INFINITE);
    CloseHandle(reader);
    HANDLE worker = port->lastThread.exchange(nullptr);
    ASSERT_NE(worker, nullptr);
    EXPECT_EQ(WaitForSingleObject(worker, 0), static_cast<DWORD>(WAIT_TIMEOUT));

    const DWORD before = GetTickCount();
    device.reset();
    EXPECT_LT(GetTickCount() - before, 5000u);
    EXPECT_EQ(WaitForSingleObject(worker, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(worker);
}

// The virtual camera, noting the priority of the thread each request runs on.
class PriorityNotingPort : public DriverPort {
public:
    PriorityNotingPort() : camera_(Options()) {}
    PortHandle Open(const char* path) override { return camera_.Open(path); }
    void Close(PortHandle handle) override { camera_.Close(handle); }
    ControlResult Control(PortHandle handle, uint32_t code, const void* input, uint32_t inputSize,
                          void* output, uint32_t outputSize, uint32_t* bytesReturned) override {
        priorities.push_back(GetThreadPriority(GetCurrentThread()));
        return camera_.Control(handle, code, input, inputSize, output, outputSize, bytesReturned);
    }
    std::vector<int> priorities;  // requests never overlap in this test

private:
    static VirtualCameraOptions Options() {
        VirtualCameraOptions options;
        options.busMBps = 0;
        return options;
    }
    VirtualPort camera_;
};

// Reads and vendor requests run at the highest priority, the reset and the
// pipe query at the lowest, whichever parked worker carries them.
TEST(CameraDeviceRequests, EachRequestRunsAtItsOwnPriority) {
    auto owned = std::make_unique<PriorityNotingPort>();
    PriorityNotingPort* port = owned.get();
    CameraDevice device(std::move(owned), CameraDevice::kWatchdogMs);
    device.FindDevice();
    ASSERT_NE(device.OpenStream(), nullptr);
    std::vector<uint8_t> buffer(655360);
    uint8_t reply[4] = {};
    EXPECT_EQ(device.ReadPipe(kPicturePipe, buffer.data(), 655360), 0);
    EXPECT_EQ(device.ResetPipe(kPicturePipe), 0);
    EXPECT_EQ(device.ReadPipe(kPicturePipe, buffer.data(), 655360), 0);
    EXPECT_EQ(device.SendVendorRequest(kCameraRequest, 0x00610000, reply, 4), 0);
    EXPECT_EQ(device.QueryUsbSpeed(), 1);
    EXPECT_EQ(device.SendVendorRequest(kCameraRequest, 0x00610000, reply, 4), 0);
    EXPECT_EQ(port->priorities,
              (std::vector<int>{THREAD_PRIORITY_HIGHEST, THREAD_PRIORITY_LOWEST,
                                THREAD_PRIORITY_HIGHEST, THREAD_PRIORITY_HIGHEST,
                                THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_HIGHEST}));
    EXPECT_EQ(device.workersStarted(), 1u);
    device.CloseStream(true);
}

// A worker carries one request at a time and parks between requests: a run
// of requests from one caller needs one thread, not one each.
TEST(CameraDeviceStream, WorkersAreReusedBetweenRequests) {
    Rig rig("");
    rig.device.FindDevice();
    ASSERT_NE(rig.device.OpenStream(), nullptr);
    std::vector<uint8_t> buffer(655360);
    uint32_t reply = 0;
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(rig.device.ReadPipe(kPicturePipe, buffer.data(), 655360), 0);
        ASSERT_EQ(rig.Command(0x00610000, &reply), 0);
        ASSERT_EQ(rig.device.ResetPipe(kPicturePipe), 0);
    }
    EXPECT_EQ(rig.device.workersStarted(), 1u);
    // A read in flight on one worker while a command runs on another.
    std::thread reader([&] {
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(rig.device.ReadPipe(kPicturePipe, buffer.data(), 655360), 0);
        }
    });
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(rig.Command(0x00610000, &reply), 0);
    }
    reader.join();
    EXPECT_LE(rig.device.workersStarted(), 2u);
    rig.device.CloseStream(true);
}

TEST(CameraPortChoice, EnvironmentValueChoosesThePort) {
    CameraDevice device;
    std::string error;
    EXPECT_TRUE(InstallCameraPort(device, nullptr, &error));
    EXPECT_EQ(dynamic_cast<VirtualPort*>(&device.port()), nullptr);
    EXPECT_FALSE(InstallCameraPort(device, "usb2,colour=7", &error));
    EXPECT_NE(error.find("colour"), std::string::npos);
    EXPECT_EQ(dynamic_cast<VirtualPort*>(&device.port()), nullptr);
    ASSERT_TRUE(InstallCameraPort(device, "usb1,index=6,watchdog=500,bus=0", &error));
    EXPECT_NE(dynamic_cast<VirtualPort*>(&device.port()), nullptr);
    EXPECT_EQ(device.FindDeviceByBaseName("ZVP4170KRA"), 1);
    EXPECT_STREQ(device.deviceName(), "ZVP4170KRA-6");
    EXPECT_EQ(device.QueryUsbSpeed(), 0);
}

TEST(CameraPortChoice, DriverWatchdogSwitch) {
    const struct {
        const char* value;
        bool accepted;
        DWORD watchdogMs;
    } cases[] = {
        {nullptr, true, CameraDevice::kWatchdogMs},
        {"1500", true, 1500},
        {"60000", true, 60000},
        {"0", false, CameraDevice::kWatchdogMs},
        {"60001", false, CameraDevice::kWatchdogMs},
        {"15s", false, CameraDevice::kWatchdogMs},
        {"", false, CameraDevice::kWatchdogMs},
    };
    for (const auto& c : cases) {
        CameraDevice device;
        std::string error;
        EXPECT_EQ(InstallDriverWatchdog(device, c.value, &error), c.accepted)
            << (c.value ? c.value : "unset");
        EXPECT_EQ(device.watchdogMs(), c.watchdogMs) << (c.value ? c.value : "unset");
        if (!c.accepted) {
            EXPECT_NE(error.find(c.value), std::string::npos) << error;
        }
    }
}

TEST(CameraPortChoice, RealDriverWithoutCameraFindsNothing) {
    CameraDevice device;
    EXPECT_EQ(device.FindDeviceByBaseName("ZVP4170KRA"), 0);
    EXPECT_EQ(device.FindDevice(), 0);
    EXPECT_EQ(device.QueryUsbSpeed(), -1);
}

}  // namespace
}  // namespace zvp
