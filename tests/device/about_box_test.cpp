// The About box and the label brush in-process: its layout and texts, the
// centring each time it is shown, OK hiding it, and the brush that makes a
// label show the skin under it.
#include "device/about_box.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "device/build_time_text.h"
#include "resources/resource_ids.h"
#include "ui/label_brush.h"
#include "ui/win32_handles.h"
#include "ui/window_layout.h"

namespace {

// Reads a control's text into a zeroed 256-character buffer, so an id with no control comes back
// as an empty string and longer text is cut to 255 characters.
std::wstring Text(HWND dialog, int id) {
    wchar_t text[256] = {};
    ::GetDlgItemTextW(dialog, id, text, 256);
    return text;
}

// Each test gets a freshly created, still hidden About window; TearDown checks IsWindow first
// because a test may already have destroyed it, while OK only hides it.
class AboutBoxTest : public testing::Test {
protected:
    void SetUp() override {
        window_ = about_.Create(::GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override {
        if (::IsWindow(window_)) {
            ::DestroyWindow(window_);
        }
    }

    AboutBox about_;
    HWND window_ = nullptr;
};

TEST_F(AboutBoxTest, StartsHiddenWithItsTextsInPlace) {
    EXPECT_FALSE(::IsWindowVisible(window_));
    const std::wstring buildTime = Text(window_, IDC_ABOUT_BUILD_TIME);
    // An rfind starting at position 0 that returns 0 is a prefix test: the text must begin with
    // the label, not just contain it.
    EXPECT_EQ(buildTime.rfind(L"Build Time: ", 0), 0u);
    // "Build Time: " + "Mmm dd yyyy" + " " + "hh:mm:ss"
    EXPECT_EQ(buildTime.size(), 12u + 11u + 1u + 8u);
    EXPECT_EQ(Text(window_, IDC_ABOUT_VERSION).rfind(L"Version : 1.0.2.8", 0), 0u);

    struct Expected {
        int id;
        zvp::ui::PixelRect rect;
    };
    // Rectangles are x, y, width and height in the dialog's client pixels; the skin fills the
    // whole 350 × 126 area, the same size the showing test expects of the window.
    const Expected layout[] = {
        {IDC_ABOUT_SKIN, {0, 0, 350, 126}},     {IDC_ABOUT_ICON, {14, 20, 32, 32}},
        {IDC_ABOUT_TITLE, {54, 16, 278, 16}},   {IDC_ABOUT_BUILD_TIME, {54, 48, 278, 16}},
        {IDC_ABOUT_VERSION, {54, 64, 278, 16}}, {IDC_ABOUT_OK, {270, 94, 60, 26}},
    };
    for (const Expected& e : layout) {
        const zvp::ui::PixelRect r = zvp::ui::ControlRect(window_, e.id);
        EXPECT_EQ(r.x, e.rect.x) << e.id;
        EXPECT_EQ(r.y, e.rect.y) << e.id;
        EXPECT_EQ(r.width, e.rect.width) << e.id;
        EXPECT_EQ(r.height, e.rect.height) << e.id;
    }
}

// The build time is when the running program was linked: the time stamp in
// the header of its file, which the link wrote together with the file. A
// source's compile time would be older after any build that did not compile
// that source again.
TEST_F(AboutBoxTest, BuildTimeIsWhenTheProgramWasLinked) {
    wchar_t path[MAX_PATH] = {};
    ASSERT_GT(::GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
    // The zero-filled vector means a file shorter than 4096 bytes leaves the tail as zeros rather
    // than stale data for LinkTimeStamp to read.
    std::vector<uint8_t> head(4096);
    std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(head.data()), head.size());
    const std::optional<uint32_t> stamp = zvp::LinkTimeStamp(head);
    ASSERT_TRUE(stamp.has_value()) << "the linker wrote no time stamp";

    WIN32_FILE_ATTRIBUTE_DATA file{};
    ASSERT_TRUE(::GetFileAttributesExW(path, GetFileExInfoStandard, &file));
    // FILETIME counts 100 ns ticks since 1601; dividing by 10,000,000 gives seconds, and
    // subtracting 11,644,473,600, the seconds from 1601 to 1970, puts the write time on the same
    // Unix scale as the stamp.
    const uint64_t written = (static_cast<uint64_t>(file.ftLastWriteTime.dwHighDateTime) << 32 |
                              file.ftLastWriteTime.dwLowDateTime) /
                                 10000000ULL -
                             11644473600ULL;
    // Ten minutes of slack between the linker's stamp and the file's last write time.
    EXPECT_NEAR(static_cast<double>(written), static_cast<double>(*stamp), 600.0);

    // _localtime32 gives the local calendar fields, with tm_year counted from 1900 and tm_mon from
    // 0, hence the +1900 and +1 before formatting.
    const __time32_t linked = static_cast<__time32_t>(*stamp);
    const std::tm local = *::_localtime32(&linked);
    const std::string expected =
        zvp::BuildTimeText({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                            local.tm_min, local.tm_sec});
    // Widening char by char is enough because the build-time text is plain ASCII.
    EXPECT_EQ(Text(window_, IDC_ABOUT_BUILD_TIME), std::wstring(expected.begin(), expected.end()));
}

TEST_F(AboutBoxTest, ShowingCentresOnTheScreenAndOkHides) {
    // The expected top-left corner centres the 350 × 126 box; on a 1920 × 1080 screen that is
    // (785, 477).
    const int x = (::GetSystemMetrics(SM_CXSCREEN) - 350) / 2;
    const int y = (::GetSystemMetrics(SM_CYSCREEN) - 126) / 2;
    // The second round checks that OK only hid the window and that showing it again re-centres it
    // after the move at the end of the first round.
    for (int round = 0; round < 2; ++round) {
        ::ShowWindow(window_, SW_SHOW);
        RECT rect{};
        ::GetWindowRect(window_, &rect);
        EXPECT_EQ(rect.left, x) << round;
        EXPECT_EQ(rect.top, y) << round;
        EXPECT_EQ(rect.right - rect.left, 350) << round;
        EXPECT_EQ(rect.bottom - rect.top, 126) << round;

        ::SendMessageW(window_, WM_COMMAND, MAKEWPARAM(IDC_ABOUT_OK, BN_CLICKED), 0);
        EXPECT_FALSE(::IsWindowVisible(window_)) << round;
        EXPECT_TRUE(::IsWindow(window_)) << round;
        // Wherever it was dragged, the next showing centres it again.
        ::SetWindowPos(window_, nullptr, 3, 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
}

// A skin whose every pixel says where it is: red = x, green = y.
zvp::ui::ScopedBitmap PositionSkin(HDC reference) {
    // Blue holds x >> 8 because x runs past 255: pixel (300, 40) becomes RGB(44, 40, 1). Green
    // needs no split since y stays below 126.
    zvp::ui::ScopedBitmap skin(::CreateCompatibleBitmap(reference, 350, 126));
    zvp::ui::ScopedMemoryDC dc(::CreateCompatibleDC(reference));
    zvp::ui::ScopedSelect select(dc.get(), skin.get());
    for (int y = 0; y < 126; ++y) {
        for (int x = 0; x < 350; ++x) {
            ::SetPixel(dc.get(), x, y, RGB(x & 0xFF, y, x >> 8));
        }
    }
    return skin;
}

TEST_F(AboutBoxTest, LabelBrushHoldsTheSkinUnderTheControl) {
    // The screen DC serves as the reference so that the skin and the canvas share the display's
    // format when pixels are compared.
    zvp::ui::ScopedWindowDC screen(nullptr);
    zvp::ui::ScopedBitmap skin = PositionSkin(screen.get());

    struct Case {
        int xOffset;
        int yOffset;
    };
    // The offsets move the brush's origin within the skin. With offset (5, 3), canvas point (7, 9)
    // must show skin pixel (66, 28), that is RGB(66, 28, 0).
    for (const Case& c : {Case{0, 0}, Case{5, 3}}) {
        zvp::ui::ScopedBrush brush(
            zvp::ui::MakeLabelBrush(window_, IDC_ABOUT_TITLE, skin.get(), c.xOffset, c.yOffset));
        ASSERT_TRUE(brush);
        // The title label lies at (54, 16), 278 × 16.
        zvp::ui::ScopedMemoryDC dc(::CreateCompatibleDC(screen.get()));
        zvp::ui::ScopedBitmap canvas(::CreateCompatibleBitmap(screen.get(), 278, 16));
        zvp::ui::ScopedSelect select(dc.get(), canvas.get());
        RECT area{0, 0, 278, 16};
        ::FillRect(dc.get(), &area, brush.get());
        // The points include both corners of the label's area, (0, 0) and (277, 15).
        for (POINT p : {POINT{0, 0}, POINT{7, 9}, POINT{277, 15}, POINT{100, 1}}) {
            const int skinX = 54 + c.xOffset + p.x;
            const int skinY = 16 + c.yOffset + p.y;
            EXPECT_EQ(::GetPixel(dc.get(), p.x, p.y), RGB(skinX & 0xFF, skinY, skinX >> 8))
                << p.x << "," << p.y << " offset " << c.xOffset << "," << c.yOffset;
        }
    }
}

TEST_F(AboutBoxTest, LabelBrushNeedsAControl) {
    zvp::ui::ScopedWindowDC screen(nullptr);
    zvp::ui::ScopedBitmap skin = PositionSkin(screen.get());
    // 4242 is no control in the dialog, so there is no rectangle to cut from the skin and no brush
    // is made.
    EXPECT_EQ(zvp::ui::MakeLabelBrush(window_, 4242, skin.get(), 0, 0), nullptr);
}

}  // namespace
