// Programs started on a Wine virtual desktop of a chosen size, as the
// screen-size scenarios need.
#include <gtest/gtest.h>

#include "tests/tools/harness/subject_fixture.h"

namespace zvp::harness {
namespace {

using VirtualDesktopTest = SubjectTest;

TEST_F(VirtualDesktopTest, RunsAProgramOnADesktopOfItsOwnSize) {
    StartSubject({.desktop = VirtualDesktop{L"zvpharness", 800, 600}});
    EXPECT_TRUE(IsShown(window_));
    EXPECT_TRUE(StatusShows(L" screen=800x600"));
    ASSERT_TRUE(Click(Child(kSubjectHold)));
    EXPECT_TRUE(StatusShows(L"clicks=1 pressed=1 "));
    EXPECT_FALSE(Click(Child(kSubjectDisabled), Duration{250}));

    // Its message boxes are found and answered there too.
    ProgramUnderTest second;
    ASSERT_TRUE(second.Start(SubjectPath(), {.desktop = VirtualDesktop{L"zvpharness", 800, 600}}));
    HWND box = WaitForMessageBox(second.ProcessId(), L"Error (TST00001)");
    ASSERT_NE(box, nullptr) << DescribeWindows(second.ProcessId());
    ASSERT_TRUE(AnswerMessageBox(box));
    ASSERT_TRUE(second.WaitForExit());
    EXPECT_EQ(second.ExitCode(), kSubjectSecondCopyExitCode);

    ASSERT_TRUE(Click(Child(kSubjectExit)));
    ASSERT_TRUE(subject_.WaitForExit());
    EXPECT_EQ(subject_.ExitCode(), kSubjectExitCode);
}

}  // namespace
}  // namespace zvp::harness
