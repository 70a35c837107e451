// The system screen saver around a run of the whole program in-process on the
// virtual camera: live video switches it off, and the end of the program
// gives back what the user had, on every way the program ends.
//
// The program's process-wide objects are used, so each case needs a process
// of its own; and the screen saver is shared by every program of the session,
// so the cases run alone.
#include <gtest/gtest.h>

#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/process_objects.h"
#include "resources/resource_ids.h"
#include "tests/app/in_process_viewer.h"
#include "ui/message_box.h"

namespace {

struct SaverCase {
    const char* name;
    bool activeBefore;
    const char* camera;  // null: no camera is found and the start is refused
};

void PrintTo(const SaverCase& c, std::ostream* out) {
    *out << c.name;
}

class ScreenSaverTest : public testing::TestWithParam<SaverCase> {
protected:
    void SetUp() override { userHad_ = Active(); }
    void TearDown() override { SetActive(userHad_); }

    static bool Active() {
        BOOL active = FALSE;
        EXPECT_TRUE(::SystemParametersInfoW(SPI_GETSCREENSAVEACTIVE, 0, &active, 0));
        return active != FALSE;
    }
    static void SetActive(bool active) {
        ASSERT_TRUE(::SystemParametersInfoW(SPI_SETSCREENSAVEACTIVE, active, nullptr, 0));
    }

    zvp::ui::ScopedMessageCapture messages_;
    bool userHad_ = false;
};

TEST_P(ScreenSaverTest, IsLeftAsTheUserHadIt) {
    const SaverCase& c = GetParam();
    SetActive(c.activeBefore);
    if (c.camera == nullptr) {
        TheMainWindow().Run(::GetModuleHandleW(nullptr));
        EXPECT_EQ(messages_.Captions(), std::vector<std::wstring>{L"Error (AHL00001)"});
    } else {
        ASSERT_NE(in_process::UseVirtualCamera(c.camera), nullptr);
        bool offWhileLive = false;
        ASSERT_TRUE(in_process::RunMainWindow([&](HWND main) {
            offWhileLive = !Active();
            ::PostMessageW(main, WM_COMMAND, MAKEWPARAM(IDC_MAIN_EXIT, 0), 0);
        }));
        EXPECT_TRUE(offWhileLive);
        EXPECT_TRUE(messages_.Captions().empty());
    }
    EXPECT_EQ(Active(), c.activeBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Exits, ScreenSaverTest,
    testing::Values(SaverCase{"OnLive", true, "usb2"}, SaverCase{"OffLive", false, "usb2"},
                    SaverCase{"OffLiveUsb1", false, "usb1"}, SaverCase{"OnRefused", true, nullptr},
                    SaverCase{"OffRefused", false, nullptr}),
    [](const testing::TestParamInfo<SaverCase>& info) { return std::string(info.param.name); });

}  // namespace
