// CameraDevice on the real driver port (CreateFile and DeviceIoControl)
// against the test kernel driver, in the test's own process: the device
// search, the speed, command round trips, and how refusals, short and
// failed transfers, hung requests and an unplug come back through the port.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/camera_commands.h"
#include "device/camera_device.h"
#include "tools/harness/test_driver_service.h"

namespace zvp {
namespace {

using harness::TestDriverPath;
using harness::TestDriverService;

constexpr DWORD kShortWatchdogMs = 1000;
constexpr uint32_t kStatus1Query = 0x00610000;
constexpr DWORD kHalfFrame = 655360;

class DriverPort : public ::testing::Test {
protected:
    DriverPort() {
        device_.SetSleeper([](DWORD) {});
    }

    // Starts the driver with `options` and finds the camera as start-up does.
    void StartDriver(const std::wstring& options) {
        std::wstring error;
        ASSERT_TRUE(driver_.Start(TestDriverPath(), options, &error))
            << std::string(error.begin(), error.end());
        ASSERT_EQ(device_.FindDeviceByBaseName("ZVP4170KRA"), 1);
    }

    int Command(uint32_t command, uint32_t* reply) {
        uint8_t bytes[4] = {};
        const int result = device_.SendVendorRequestRetrying(kCameraRequest, command, bytes, 4);
        *reply = AssembleReply(bytes);
        return result;
    }

    int Once(uint32_t command) {
        uint8_t bytes[4] = {};
        return device_.SendVendorRequest(kCameraRequest, command, bytes, 4);
    }

    // Declared first, so the device's handles are closed before the driver goes.
    TestDriverService driver_;
    CameraDevice device_;
};

TEST_F(DriverPort, TheHighestIndexWinsAndTheSpeedComesFromThePipeInformation) {
    const struct {
        const wchar_t* options;
        const char* name;
        int speed;
    } cases[] = {
        {L"usb2,index=0,also=3", "ZVP4170KRA-3", 1},
        {L"usb1,index=5", "ZVP4170KRA-5", 0},
    };
    for (const auto& c : cases) {
        StartDriver(c.options);
        EXPECT_STREQ(device_.deviceName(), c.name);
        EXPECT_EQ(device_.QueryUsbSpeed(), c.speed) << c.name;
        ASSERT_TRUE(driver_.Remove());
    }
    StartDriver(L"index=2,also=6");
    EXPECT_EQ(device_.FindDevice(), 1);
    EXPECT_STREQ(device_.deviceName(), "ZVP4170KRA-2");  // the first that opens
}

TEST_F(DriverPort, CommandsGoThereAndBack) {
    StartDriver(L"usb2,ready=600000");
    uint32_t reply = 0;
    ASSERT_EQ(Command(kStatus1Query, &reply), 0);
    EXPECT_EQ(reply, kStatus1Accept | kStatus1Busy);
    ASSERT_EQ(Command(0x00030005, &reply), 0);  // the upper lamp
    ASSERT_EQ(Command(kStatus1Query, &reply), 0);
    EXPECT_EQ(reply & 0xFFFF, 4u);
}

TEST_F(DriverPort, RefusedRequestsAreFailuresButARefusedResetIsDone) {
    StartDriver(L"ctlerror=1,ctlafter=1,refusereset,pipeinfoerror=1");
    EXPECT_EQ(Once(kStatus1Query), 0);
    EXPECT_EQ(Once(kStatus1Query), 3);  // error 1 is no success
    uint32_t reply = 0;
    EXPECT_EQ(Command(kStatus1Query, &reply), -1);
    EXPECT_EQ(device_.ResetPipe(kPicturePipe), 0);
    EXPECT_EQ(device_.QueryUsbSpeed(), 0);  // a failed query reads as full speed
}

TEST_F(DriverPort, FramesComeWholeAndShortOrFailedTransfersAreFailedReads) {
    StartDriver(L"bus=0,failread=2,shortread=3");
    ASSERT_NE(device_.OpenStream(), nullptr);
    std::vector<uint8_t> frame(kHalfFrame);
    EXPECT_EQ(device_.ResetPipe(kPicturePipe), 0);
    EXPECT_EQ(device_.ReadPipe(kPicturePipe, frame.data(), kHalfFrame), 0);
    EXPECT_NE(std::vector<uint8_t>(frame.size()), frame);  // a picture came
    EXPECT_EQ(device_.ReadPipe(kPicturePipe, frame.data(), kHalfFrame), 1);
    EXPECT_EQ(device_.ReadPipe(kPicturePipe, frame.data(), kHalfFrame), 1);
    EXPECT_EQ(device_.ResetPipe(kPicturePipe), 0);
    EXPECT_EQ(device_.ReadPipe(kPicturePipe, frame.data(), kHalfFrame), 0);
    device_.CloseStream(true);
}

TEST_F(DriverPort, HungRequestsEndAtTheWatchdogAndTheDriverServesTheNext) {
    StartDriver(L"bus=0,hangread=1,hangvendor=1");
    device_.SetWatchdogMs(kShortWatchdogMs);
    EXPECT_EQ(Once(kStatus1Query), -1);
    EXPECT_EQ(Once(kStatus1Query), 0);
    ASSERT_NE(device_.OpenStream(), nullptr);
    std::vector<uint8_t> frame(kHalfFrame);
    EXPECT_EQ(device_.ReadPipe(kPicturePipe, frame.data(), kHalfFrame), -1);
    device_.CloseStream(false);  // the hung read's handle is abandoned
    ASSERT_NE(device_.OpenStream(), nullptr);
    EXPECT_EQ(device_.ResetPipe(kPicturePipe), 0);
    EXPECT_EQ(device_.ReadPipe(kPicturePipe, frame.data(), kHalfFrame), 0);
    device_.CloseStream(true);
}

TEST_F(DriverPort, AnUnpluggedCameraIsNotConnectedAndCannotBeFound) {
    StartDriver(L"vanish=2,absent=600000");
    EXPECT_EQ(Once(kStatus1Query), 0);
    EXPECT_EQ(Once(kStatus1Query), 2);  // not connected
    uint32_t reply = 0;
    EXPECT_EQ(Command(kStatus1Query, &reply), -1);
    EXPECT_EQ(device_.FindDevice(), 0);
}

TEST_F(DriverPort, AnUnpluggedCameraThatComesBackIsFoundByTheRetryingRequest) {
    StartDriver(L"index=1,vanish=2,reindex=4");
    EXPECT_EQ(Once(kStatus1Query), 0);
    uint32_t reply = 0;
    EXPECT_EQ(Command(kStatus1Query, &reply), 0);
    EXPECT_STREQ(device_.deviceName(), "ZVP4170KRA-4");
    EXPECT_EQ(reply, kStatus1Accept);
}

}  // namespace
}  // namespace zvp
