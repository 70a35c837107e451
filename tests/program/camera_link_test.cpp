// The camera link seen from outside: the virtual camera chosen by the
// environment, live video that rides out a failed or hung transfer, and a
// broken exchange that ends the program with one message.
#include <gtest/gtest.h>

#include <string>

#include "tests/program/viewer_scenario.h"

namespace zvp::harness {
namespace {

using CameraLink = ViewerScenario;

TEST_F(CameraLink, AMalformedVirtualCameraIsRefusedByName) {
    StartViewer({.virtualCamera = L"usb2,colour=7"});
    HWND box = WaitForMessageBox(viewer_.ProcessId(), L"ZVP_VIRTUAL_CAMERA", kStartTimeout);
    ASSERT_NE(box, nullptr) << DescribeWindows(viewer_.ProcessId());
    EXPECT_NE(MessageBoxText(box).find(L"colour"), std::wstring::npos) << MessageBoxText(box);
    EXPECT_EQ(FindWindowOf(viewer_.ProcessId(), {.controlId = IDC_MAIN_SKIN}), nullptr);
    ASSERT_TRUE(AnswerMessageBox(box));
    ASSERT_TRUE(viewer_.WaitForExit());
}

TEST_F(CameraLink, AFailingControlRequestShowsOneMessageAndEndsTheProgram) {
    // The first forty requests (start-up and a second or so of live video) pass.
    StartViewer({.virtualCamera = L"usb2,ctlerror=1167,ctlafter=40"});
    WaitForMainWindow();
    HWND box = WaitForMessageBox(viewer_.ProcessId(), L"ERROR (AEP00003)", kStartTimeout);
    ASSERT_NE(box, nullptr) << DescribeWindows(viewer_.ProcessId());
    EXPECT_EQ(MessageBoxText(box), kUsbProblemText);
    EXPECT_FALSE(IsEnabled(MainControl(IDC_MAIN_QUAR)));
    Screenshot(L"control-failure");
    ASSERT_TRUE(AnswerMessageBox(box));
    ASSERT_TRUE(viewer_.WaitForExit(kEndTimeout)) << DescribeWindows(viewer_.ProcessId());
}

TEST_F(CameraLink, AnUnpluggedCameraEndsLiveWithOneMessage) {
    // Both the picture reads and the status exchange fail; whichever is met
    // first is reported, and only once.
    StartViewer({.virtualCamera = L"usb2,vanish=50,absent=600000"});
    WaitForMainWindow();
    HWND box = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] {
            box = FindAnyMessageBox(viewer_.ProcessId());
            return box != nullptr;
        },
        kStartTimeout));
    const std::wstring caption = WindowText(box);
    EXPECT_TRUE(caption == L"Error (ABK00005)" || caption == L"ERROR (AEP00003)") << caption;
    EXPECT_EQ(MessageBoxText(box), kUsbProblemText);
    ASSERT_TRUE(AnswerMessageBox(box));
    ASSERT_TRUE(viewer_.WaitForExit(kEndTimeout)) << DescribeWindows(viewer_.ProcessId());
}

struct Recovery {
    const wchar_t* name;
    const wchar_t* camera;
};

class CameraLinkRecovery : public ViewerScenario, public ::testing::WithParamInterface<Recovery> {};

// Live video goes on through a transfer that fails or never completes: the
// pipeline reopens the stream, resets the pipe and reads again.
TEST_P(CameraLinkRecovery, LiveVideoGoesOn) {
    StartViewer({.virtualCamera = GetParam().camera});
    WaitForMainWindow();
    const RECT picture = ScreenRectOfClientArea(main_, kHalfPicture);
    // Every change is at least one new picture; forty take the reads well past
    // the fault, which comes at read 20.
    for (int pictures = 0; pictures < 40; ++pictures) {
        ScreenWatch watch(picture);
        ASSERT_TRUE(watch.WaitForChange()) << "picture " << pictures << "\n"
                                           << DescribeWindows(viewer_.ProcessId());
    }
    EXPECT_EQ(FindAnyMessageBox(viewer_.ProcessId()), nullptr);
    Screenshot(GetParam().name);
    ASSERT_TRUE(Click(MainControl(IDC_MAIN_EXIT)));
    ASSERT_TRUE(viewer_.WaitForExit(kEndTimeout));
    EXPECT_EQ(viewer_.ExitCode(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Faults, CameraLinkRecovery,
                         ::testing::Values(Recovery{L"failed-read", L"usb2,failread=20"},
                                           Recovery{L"hung-read",
                                                    L"usb2,hangread=20,watchdog=1500"},
                                           Recovery{L"failed-strip", L"usb1,failread=20,bus=8"}),
                         [](const ::testing::TestParamInfo<Recovery>& info) {
                             std::string name;
                             for (const wchar_t* c = info.param.name; *c; ++c) {
                                 name += *c == L'-' ? '_' : static_cast<char>(*c);
                             }
                             return name;
                         });

}  // namespace
}  // namespace zvp::harness
