// The control panel in the running viewer with the virtual camera: its
// buttons reach the camera and come back as indicators, held zoom, the
// memories and the capture buttons.
#include <algorithm>

#include "tests/program/viewer_scenario.h"

namespace zvp::harness {
namespace {

class ControlPanelScenario : public ViewerScenario {
protected:
    void StartWithPanel() {
        StartViewer({.virtualCamera = L"usb2"});
        WaitForMainWindow();
        panel_ = WaitForControlPanel();
        ASSERT_NE(panel_, nullptr) << DescribeWindows(viewer_.ProcessId());
        // The camera's first status words reach the panel once live runs: the
        // lamps of the virtual camera are off.
        ASSERT_TRUE(WaitForShown(PanelControl(IDC_CP_LAMP_NONE), true, kStartTimeout));
    }
    // Status word 2 has reached the panel once a rotation shows in the strip;
    // a full turn puts the picture back. The first status word 2 applies the
    // enabling rules, which close any number choice opened before it.
    void WaitForStatusWord2() {
        for (int quarter = 1; quarter <= 4; ++quarter) {
            // The enabling rules run only once status word 2 has arrived.
            ASSERT_TRUE(WaitForEnabled(PanelControl(IDC_CP_ROTATE), true, kStartTimeout));
            ASSERT_TRUE(Click(PanelControl(IDC_CP_ROTATE)));
            const int strip[] = {IDC_CP_ROT90, IDC_CP_ROT180, IDC_CP_ROT270, IDC_CP_ROT270};
            ASSERT_TRUE(WaitForShown(PanelControl(strip[quarter - 1]), quarter < 4));
        }
    }
    HWND PanelControl(int id) const { return Control(panel_, id); }

    HWND panel_ = nullptr;
};

TEST_F(ControlPanelScenario, LampButtonsComeBackAsTheLampIndicator) {
    StartWithPanel();
    ASSERT_TRUE(Click(PanelControl(IDC_CP_LAMP_UP)));
    EXPECT_TRUE(WaitForShown(PanelControl(IDC_CP_LAMP_UPPER), true));
    EXPECT_TRUE(WaitForShown(PanelControl(IDC_CP_LAMP_NONE), false));
    ASSERT_TRUE(Click(PanelControl(IDC_CP_LAMP_LOW)));
    EXPECT_TRUE(WaitForShown(PanelControl(IDC_CP_LAMP_LOWER), true));
    ASSERT_TRUE(Click(PanelControl(IDC_CP_LAMP_OFF)));
    EXPECT_TRUE(WaitForShown(PanelControl(IDC_CP_LAMP_NONE), true));
    EXPECT_TRUE(WaitForShown(PanelControl(IDC_CP_LAMP_LOWER), false));
    Screenshot(L"lamps-off");
}

TEST_F(ControlPanelScenario, SavedMemoryIsRecalledAndFreed) {
    StartWithPanel();
    WaitForStatusWord2();
    // The last turn's status exchange may still hold the buttons.
    ASSERT_TRUE(WaitForEnabled(PanelControl(IDC_CP_IMAGE_SAVE), true));
    ASSERT_TRUE(Click(PanelControl(IDC_CP_IMAGE_SAVE)));
    ASSERT_TRUE(WaitForEnabled(PanelControl(IDC_CP_NUMBER7), true));
    ASSERT_TRUE(Click(PanelControl(IDC_CP_NUMBER7)));
    EXPECT_TRUE(WaitForEnabled(PanelControl(IDC_CP_NUMBER1), false));
    ASSERT_TRUE(Click(PanelControl(IDC_CP_RECALL)));
    ASSERT_TRUE(WaitForEnabled(PanelControl(IDC_CP_NUMBER7), true));
    ASSERT_TRUE(Click(PanelControl(IDC_CP_NUMBER7)));
    // The camera shows the memory: the strip says so and only Free brings
    // the live picture back.
    EXPECT_TRUE(WaitForShown(PanelControl(IDC_CP_RECALLED), true));
    EXPECT_TRUE(WaitForEnabled(PanelControl(IDC_CP_FREE), true));
    EXPECT_TRUE(WaitForEnabled(PanelControl(IDC_CP_ROTATE), false));
    Screenshot(L"recalled");
    ASSERT_TRUE(Click(PanelControl(IDC_CP_FREE)));
    EXPECT_TRUE(WaitForShown(PanelControl(IDC_CP_RECALLED), false));
    EXPECT_TRUE(WaitForEnabled(PanelControl(IDC_CP_FREE), false));
    EXPECT_TRUE(WaitForEnabled(PanelControl(IDC_CP_ROTATE), true));
}

TEST_F(ControlPanelScenario, CaptureShowsTheStillAndReleaseResumesLive) {
    StartWithPanel();
    ASSERT_TRUE(WaitForEnabled(PanelControl(IDC_CP_TELE), true));
    ASSERT_TRUE(Hold(PanelControl(IDC_CP_TELE), Duration{800}));
    ASSERT_TRUE(Click(PanelControl(IDC_CP_CAPTURE)));
    EXPECT_TRUE(WaitForEnabled(PanelControl(IDC_CP_FILE_SAVE), true));
    EXPECT_TRUE(WaitForEnabled(PanelControl(IDC_CP_PRINT), true));
    EXPECT_TRUE(WaitForEnabled(PanelControl(IDC_CP_CAPTURE), true));
    Screenshot(L"still");
    ASSERT_TRUE(Click(PanelControl(IDC_CP_CAPTURE)));
    EXPECT_TRUE(WaitForEnabled(PanelControl(IDC_CP_FILE_SAVE), false));
    EXPECT_TRUE(WaitForEnabled(PanelControl(IDC_CP_PRINT), false));
}

// Pixels of the live picture whose red, green and blue differ.
size_t ColouredPixels(HWND main) {
    const auto picture = CaptureScreenArea(ScreenRectOfClientArea(main, {45, 46, 685, 558}));
    if (!picture) {
        return 0;
    }
    size_t coloured = 0;
    for (int y = 0; y < picture->height; y += 2) {
        for (int x = 0; x < picture->width; x += 2) {
            const Rgb c = *picture->At(x, y);
            const int spread =
                std::max({c.red, c.green, c.blue}) - std::min({c.red, c.green, c.blue});
            coloured += spread > 8 ? 1 : 0;
        }
    }
    return coloured;
}

TEST_F(ControlPanelScenario, FilterDialogTurnsThePictureGreyAndGivesItsOpenerBack) {
    StartWithPanel();
    // The status words can reach the panel before the first picture is drawn.
    ASSERT_TRUE(WaitFor([&] { return ColouredPixels(main_) > 1000; }, Duration{10000}))
        << Screenshot(L"no-colour");
    ASSERT_TRUE(Click(PanelControl(IDC_CP_DIP)));
    const HWND filters =
        WaitForWindowOf(viewer_.ProcessId(), {.controlId = IDC_DIP_RESET}, Duration{10000});
    ASSERT_NE(filters, nullptr) << DescribeWindows(viewer_.ProcessId());
    EXPECT_TRUE(WaitForEnabled(PanelControl(IDC_CP_DIP), false));
    ASSERT_TRUE(Click(Control(filters, IDC_DIP_BW)));
    EXPECT_TRUE(WaitFor([&] { return ColouredPixels(main_) == 0; }, Duration{10000}));
    Screenshot(L"grey");
    ASSERT_TRUE(Click(Control(filters, IDC_DIP_NORMAL)));
    EXPECT_TRUE(WaitFor([&] { return ColouredPixels(main_) > 1000; }, Duration{10000}));
    ASSERT_TRUE(Click(Control(filters, IDC_DIP_CLOSE)));
    EXPECT_TRUE(WaitForShown(filters, false));
    EXPECT_TRUE(WaitForEnabled(PanelControl(IDC_CP_DIP), true));
}

TEST_F(ControlPanelScenario, MiniPanelStandsInForTheControlPanelInTheFullView) {
    StartWithPanel();
    ASSERT_TRUE(Click(MainControl(IDC_MAIN_FULL)));
    const HWND mini =
        WaitForWindowOf(viewer_.ProcessId(), {.controlId = IDC_MINI_HALF}, kStartTimeout);
    ASSERT_NE(mini, nullptr) << DescribeWindows(viewer_.ProcessId());
    EXPECT_TRUE(WaitForShown(panel_, false));
    ASSERT_TRUE(WaitForEnabled(Control(mini, IDC_MINI_CAPTURE), true));
    ASSERT_TRUE(Hold(Control(mini, IDC_MINI_TELE), Duration{500}));
    ASSERT_TRUE(Click(Control(mini, IDC_MINI_CAPTURE)));
    EXPECT_TRUE(WaitForEnabled(Control(mini, IDC_MINI_SAVE), true));
    EXPECT_TRUE(WaitForEnabled(Control(mini, IDC_MINI_CAPTURE), true));
    Screenshot(L"still");
    ASSERT_TRUE(Click(Control(mini, IDC_MINI_CAPTURE)));
    EXPECT_TRUE(WaitForEnabled(Control(mini, IDC_MINI_SAVE), false));
    // CTRL brings the whole control panel up in its place.
    ASSERT_TRUE(WaitForEnabled(Control(mini, IDC_MINI_CTRL), true));
    ASSERT_TRUE(Click(Control(mini, IDC_MINI_CTRL)));
    EXPECT_TRUE(WaitForShown(panel_, true));
    EXPECT_TRUE(WaitForShown(mini, false));
}

}  // namespace
}  // namespace zvp::harness
