// The control panel's buttons all the way to the camera: each press, release
// and click is followed by a status exchange on the virtual camera, and the
// command words the camera received are compared with the camera's own
// command vocabulary.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/camera_link.h"
#include "device/camera_device.h"
#include "device/control_panel.h"
#include "device/mini_panel.h"
#include "device/virtual_camera_options.h"
#include "device/virtual_port.h"
#include "tests/device/panel_test_support.h"

namespace {

using namespace panel_test;

using Words = std::vector<uint32_t>;

// The exchange's own queries (status words and readings) are not commands.
bool IsQuery(uint32_t word) {
    const uint32_t function = word >> 16;
    return function == 0x61 || function == 0x62 || function == 0x65 || function == 0x69;
}

class PanelCommandsReachTheCamera : public ::testing::Test {
protected:
    void SetUp() override {
        app.highSpeed = 1;
        log.app = &app;
        app.mainWindow = main.CreateModeless(Module(), IDD_MAIN, nullptr);
        app.dipWindow = dip.CreateModeless(Module(), IDD_DIP, nullptr);
        mini = std::make_unique<MiniPanel>(app, log.Services());
        app.miniPanelWindow = mini->Create(Module(), nullptr);
        panel = std::make_unique<ControlPanel>(app, log.Services());
        window = panel->Create(Module(), nullptr);
        ASSERT_NE(window, nullptr);

        zvp::VirtualCameraOptions options;
        std::string error;
        ASSERT_TRUE(zvp::ParseVirtualCameraOptions("usb2,bus=0", &options, &error)) << error;
        auto port = std::make_unique<zvp::VirtualPort>(options);
        port_ = port.get();
        device = std::make_unique<zvp::CameraDevice>(std::move(port), 1000);
        device->SetSleeper([](DWORD) {});
        ASSERT_TRUE(device->FindDevice());
    }
    void TearDown() override {
        for (HWND w : {window, app.miniPanelWindow, app.dipWindow, app.mainWindow}) {
            if (w != nullptr) {
                ::DestroyWindow(w);
            }
        }
    }

    // The commands the camera receives in one status exchange after `act`.
    template <typename Act>
    Words SentAfter(Act act) {
        const size_t mark = port_->commandLog().size();
        act();
        ExchangeStatus(app, *device, panel.get());
        const Words log = port_->commandLog();
        Words sent;
        for (size_t i = mark; i < log.size(); ++i) {
            if (!IsQuery(log[i])) {
                sent.push_back(log[i]);
            }
        }
        return sent;
    }

    ServiceLog log;
    ViewerApp app;
    PlainDialog main;
    PlainDialog dip;
    std::unique_ptr<MiniPanel> mini;
    std::unique_ptr<ControlPanel> panel;
    HWND window = nullptr;
    std::unique_ptr<zvp::CameraDevice> device;
    zvp::VirtualPort* port_ = nullptr;
};

TEST_F(PanelCommandsReachTheCamera, HeldButtonsSendTheirMotionThenTheStop) {
    const struct {
        int id;
        uint32_t start;
    } cases[] = {
        {IDC_CP_TELE, W(0x26, 5)},      {IDC_CP_WIDE, W(0x26, 0xA)},
        {IDC_CP_FAR, W(0x25, 5)},       {IDC_CP_NEAR, W(0x25, 0xA)},
        {IDC_CP_IRIS_PLUS, W(0x21, 5)}, {IDC_CP_IRIS_MINUS, W(0x21, 0xA)},
        {IDC_CP_RED_PLUS, W(0x23, 5)},  {IDC_CP_RED_MINUS, W(0x23, 0xA)},
        {IDC_CP_BLUE_PLUS, W(0x24, 5)}, {IDC_CP_BLUE_MINUS, W(0x24, 0xA)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SentAfter([&] { Press(window, c.id); }), Words{c.start}) << c.id;
        EXPECT_EQ(SentAfter([&] { Release(window, c.id); }), Words{W(0x2F, 5)}) << c.id;
    }
}

// Toggles take their parameter from the status words at the moment of the
// click: two opposite states of the camera give the two parameters.
struct ClickCase {
    int id;
    uint32_t inFirstState;
    uint32_t inSecondState;
};

TEST_F(PanelCommandsReachTheCamera, ClickedButtonsSendTheirCommandInEitherCameraState) {
    // First: aperture off (bit 10), external source 1 (bit 6), SXGA, 60 Hz,
    // positive picture; rotated 180°, not frozen.
    const uint32_t firstStatus1 = 0x61800000u | (1u << 10) | (1u << 6);
    const uint32_t firstStatus2 = 0x62800000u | (2u << 12);
    // Second: aperture on, external source 2 (bits 6 and 4), XGA (bit 0),
    // 75 Hz (bit 11), negative (bit 7); rotated 270°, frozen (bit 14).
    const uint32_t secondStatus1 =
        0x61800000u | (1u << 6) | (1u << 4) | (1u << 0) | (1u << 11) | (1u << 7);
    const uint32_t secondStatus2 = 0x62800000u | (3u << 12) | (1u << 14);
    const ClickCase cases[] = {
        {IDC_CP_AF, W(0x02, 5), W(0x02, 5)},           {IDC_CP_AWC, W(0x01, 5), W(0x01, 5)},
        {IDC_CP_LAMP_UP, W(0x03, 5), W(0x03, 5)},      {IDC_CP_LAMP_LOW, W(0x03, 8), W(0x03, 8)},
        {IDC_CP_LAMP_OFF, W(0x03, 0xA), W(0x03, 0xA)}, {IDC_CP_NEGA, W(0x05, 0xA), W(0x05, 5)},
        {IDC_CP_APER, W(0x09, 5), W(0x09, 0xA)},       {IDC_CP_FREEZE, W(0x12, 5), W(0x12, 0xA)},
        {IDC_CP_SOURCE, W(0x04, 0xA), W(0x04, 5)},     {IDC_CP_MODE, W(0x06, 8), W(0x06, 5)},
        {IDC_CP_ROTATE, W(0x11, 0xD), W(0x11, 5)},     {IDC_CP_FREQ, W(0x0A, 0xA), W(0x0A, 5)},
        {IDC_CP_SHIFT, W(0x16, 5), W(0x16, 5)},        {IDC_CP_DIV9, W(0x15, 9), W(0x15, 9)},
        {IDC_CP_FREE, W(0x1F, 5), W(0x1F, 5)},
    };
    for (const ClickCase& c : cases) {
        app.status1 = firstStatus1;
        app.status2 = firstStatus2;
        EXPECT_EQ(SentAfter([&] { Click(window, c.id); }), Words{c.inFirstState}) << c.id;
        app.status1 = secondStatus1;
        app.status2 = secondStatus2;
        EXPECT_EQ(SentAfter([&] { Click(window, c.id); }), Words{c.inSecondState}) << c.id;
    }
}

TEST_F(PanelCommandsReachTheCamera, TheSourceButtonSendsNothingFromAnUnknownSource) {
    app.status1 = 0x61800000u | (1u << 4);
    EXPECT_EQ(SentAfter([&] { Click(window, IDC_CP_SOURCE); }), Words{});
}

TEST_F(PanelCommandsReachTheCamera, NumberChoicesSendTheirGroupsNumber) {
    EXPECT_EQ(SentAfter([&] { Click(window, IDC_CP_IMAGE_SAVE); }), Words{});
    EXPECT_EQ(SentAfter([&] { Click(window, IDC_CP_NUMBER7); }), Words{W(0x13, 7)});

    // Presets have four places: a 7 (as the picture grid sends it) sends nothing.
    EXPECT_EQ(SentAfter([&] { Click(window, IDC_CP_PRESET_EXE); }), Words{});
    EXPECT_EQ(SentAfter([&] { Click(window, IDC_CP_NUMBER7); }), Words{});
    EXPECT_EQ(SentAfter([&] { Click(window, IDC_CP_NUMBER4); }), Words{W(0x18, 4)});
    Click(window, IDC_CP_PRESET_SAVE);
    EXPECT_EQ(SentAfter([&] { Click(window, IDC_CP_NUMBER2); }), Words{W(0x17, 2)});

    Click(window, IDC_CP_RECALL);
    EXPECT_EQ(SentAfter([&] { Click(window, IDC_CP_NUMBER8); }), Words{W(0x14, 8)});
}

// The divided picture's group outlives its choice: a later number from the
// picture grid still divides.
TEST_F(PanelCommandsReachTheCamera, ThePictureGridAfterDivideAndThreeDividesAgain) {
    Click(window, IDC_CP_DIV2);
    EXPECT_EQ(SentAfter([&] { Click(window, IDC_CP_NUMBER3); }), Words{W(0x15, 3)});
    EXPECT_FALSE(Enabled(window, IDC_CP_NUMBER5)) << "the choice stayed open";
    EXPECT_EQ(SentAfter([&] { Click(window, IDC_CP_NUMBER5); }), Words{W(0x15, 5)});
}

}  // namespace
