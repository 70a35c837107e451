// The live pipeline on the virtual camera through CameraDevice, as the
// program runs it: pictures in every view at both bus speeds, a failed read
// and a read cut off by the watchdog recovered on the way.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/live_control.h"
#include "app/live_pipeline_plan.h"
#include "app/viewer_app.h"
#include "device/virtual_port.h"
#include "tests/app/live_virtual_services.h"

namespace {

// Sets up the app, a VirtualPort configured by the options string, a CameraDevice built on that
// port, and the recording services. port is a raw pointer taken before the unique_ptr is moved
// into the CameraDevice.
struct Rig {
    std::unique_ptr<ViewerApp> app = std::make_unique<ViewerApp>();
    zvp::VirtualPort* port = nullptr;
    std::unique_ptr<zvp::CameraDevice> camera;
    // Members are destroyed in reverse order, so services goes before the camera and app it holds
    // references to.
    std::unique_ptr<VirtualCameraServices> services;

    Rig(const std::string& options, uint8_t view) {
        zvp::VirtualCameraOptions parsed;
        std::string error;
        // A parse failure is only an EXPECT. The rig still builds with default options while the
        // error text is reported.
        EXPECT_TRUE(zvp::ParseVirtualCameraOptions(options, &parsed, &error)) << error;
        auto virtualPort = std::make_unique<zvp::VirtualPort>(parsed);
        port = virtualPort.get();
        camera = std::make_unique<zvp::CameraDevice>(std::move(virtualPort),
                                                     parsed.watchdogMs ? parsed.watchdogMs : 60000);
        EXPECT_EQ(camera->FindDeviceByBaseName("ZVP4170KRA"), 1);
        services = std::make_unique<VirtualCameraServices>(*app, *camera);
        app->highSpeed = parsed.highSpeed ? 1 : 0;
        app->viewMode = view;
        // Full and Screen get a 1280 x 1024 area. Quarter and Half get 640 x 512, and Quarter's
        // 320 x 256 picture sits inside it.
        const bool large = view == kViewFull || view == kViewScreen;
        app->areaWidth = large ? 1280 : 640;
        app->areaHeight = large ? 1024 : 512;
    }
    // A failed ASSERT can leave live running, so it is stopped here. Then the status threads are
    // waited for before any member is destroyed.
    ~Rig() {
        if (app->liveRunning) {
            ToggleLive(*app, *services);
        }
        services->WaitForStatusThreads();
    }
};

struct ViewCase {
    const char* name;
    const char* options;
    uint8_t view;
    uint32_t width;
    uint32_t height;
    // The minimum number of draws to wait for: 6 for USB2 Full and Screen, and up to 40 at USB1.
    size_t draws;
};

class VirtualCameraViews : public testing::TestWithParam<ViewCase> {};

TEST_P(VirtualCameraViews, LivePicturesArriveAndTheStillHoldsTheDocument) {
    const ViewCase& c = GetParam();
    Rig rig(c.options, c.view);
    // The first ToggleLive starts the pipeline and the second stops it. The draws, the picture
    // size and the still are checked only after the stop.
    ASSERT_TRUE(ToggleLive(*rig.app, *rig.services));
    ASSERT_TRUE(rig.services->WaitForDraws(c.draws, 60000));
    ASSERT_TRUE(ToggleLive(*rig.app, *rig.services));
    EXPECT_TRUE(rig.services->reportedStreamErrors.empty());
    EXPECT_TRUE(rig.services->reportedControlErrors.empty());
    for (const auto& drawn : rig.services->Draws()) {
        EXPECT_EQ(drawn.width, static_cast<int>(c.width));
        EXPECT_EQ(drawn.height, static_cast<int>(c.height));
    }
    // The camera was asked for the view's picture size.
    const std::optional<zvp::FramePlan> frames = zvp::PlanFrames(c.view);
    // The low 16 bits of the view's resolution command must equal the picture size the virtual
    // camera recorded.
    EXPECT_EQ(static_cast<uint32_t>(rig.port->camera().pictureSize()),
              frames->resolutionCommand & 0xFFFF);
    // The still is a document, not an empty buffer: it has light and dark.
    ASSERT_NE(rig.app->stillBits, nullptr);
    const uint32_t bytes = rig.app->stillInfo.bmiHeader.biSizeImage;
    int dark = 0, light = 0;
    // Every 301st byte is sampled. More than 10 samples below 60 and more than 10 above 180 are
    // required.
    for (uint32_t i = 0; i < bytes; i += 301) {
        dark += rig.app->stillBits[i] < 60;
        light += rig.app->stillBits[i] > 180;
    }
    EXPECT_GT(dark, 10);
    EXPECT_GT(light, 10);
}

INSTANTIATE_TEST_SUITE_P(
    Live, VirtualCameraViews,
    testing::Values(ViewCase{"Usb2Quarter", "usb2,bus=0", kViewQuarter, 320, 256, 10},
                    ViewCase{"Usb2Half", "usb2,bus=0", kViewHalf, 640, 512, 10},
                    ViewCase{"Usb2Full", "usb2,bus=0", kViewFull, 1280, 1024, 6},
                    ViewCase{"Usb2Screen", "usb2,bus=0", kViewScreen, 1280, 1024, 6},
                    ViewCase{"Usb1Quarter", "usb1,bus=0", kViewQuarter, 320, 256, 12},
                    ViewCase{"Usb1Half", "usb1,bus=0", kViewHalf, 640, 512, 20},
                    ViewCase{"Usb1Full", "usb1,bus=0", kViewFull, 1280, 1024, 40},
                    ViewCase{"Usb1Screen", "usb1,bus=0", kViewScreen, 1280, 1024, 40}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VirtualCameraLive, AFailedReadIsRecoveredWithoutAWord) {
    // The same failread setting runs at both bus speeds. SCOPED_TRACE names which one failed.
    for (const char* options : {"usb2,bus=0,failread=5", "usb1,bus=0,failread=5"}) {
        SCOPED_TRACE(options);
        Rig rig(options, kViewFull);
        ASSERT_TRUE(ToggleLive(*rig.app, *rig.services));
        ASSERT_TRUE(rig.services->WaitForDraws(8, 60000));
        ASSERT_TRUE(ToggleLive(*rig.app, *rig.services));
        EXPECT_TRUE(rig.services->reportedStreamErrors.empty());
        EXPECT_EQ(rig.app->streamError, 0u);
    }
}

TEST(VirtualCameraLive, AReadCutOffByTheWatchdogIsRecovered) {
    // The 300 ms watchdog reaches CameraDevice through the constructor's fallback; 8 draws must
    // still arrive.
    Rig rig("usb2,bus=0,hangread=4,watchdog=300", kViewHalf);
    ASSERT_TRUE(ToggleLive(*rig.app, *rig.services));
    ASSERT_TRUE(rig.services->WaitForDraws(8, 60000));
    ASSERT_TRUE(ToggleLive(*rig.app, *rig.services));
    EXPECT_TRUE(rig.services->reportedStreamErrors.empty());
    // Hangs are released after the stop and before the Rig is destroyed.
    rig.port->ReleaseHangs();
}

}  // namespace
