#include "settings/options_dialog.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "resources/resource_ids.h"
#include "tests/harness/screenshot.h"
#include "tests/settings/registry_test_key.h"
#include "ui/message_box.h"

namespace zvp {
namespace {

class OptionsDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
        ::InitCommonControlsEx(&controls);
    }

    void TearDown() override {
        if (window_ != nullptr) {
            ::DestroyWindow(window_);
        }
    }

    // Creates the dialog as start-up does, at high or full speed.
    void Create(bool highSpeed) {
        app_.highSpeed = highSpeed ? 1 : 0;
        dialog_ = std::make_unique<OptionsDialog>(app_, key_.location(),
                                                  [this](HWND, std::wstring& folder) {
                                                      ++chooserCalls_;
                                                      if (chosenFolder_.empty()) {
                                                          return false;
                                                      }
                                                      folder = chosenFolder_;
                                                      return true;
                                                  });
        window_ = dialog_->Create(::GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window_, nullptr);
    }

    void Press(int id) {
        ::SendMessageW(window_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(window_, id)));
    }
    void ClickAt(int x, int y) {
        ::SendMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    }
    void Show() { ::ShowWindow(window_, SW_SHOW); }
    bool Visible() const { return ::IsWindowVisible(window_) != FALSE; }
    void MoveTrackbar(int seconds) {
        HWND trackbar = ::GetDlgItem(window_, IDC_OPT_DELAY);
        ::SendMessageW(trackbar, TBM_SETPOS, TRUE, seconds);
        ::SendMessageW(window_, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, seconds),
                       reinterpret_cast<LPARAM>(trackbar));
    }

    std::wstring Text(int id) const {
        wchar_t text[512] = {};
        ::GetDlgItemTextW(window_, id, text, 512);
        return text;
    }
    int TrackbarPosition() const {
        return static_cast<int>(::SendDlgItemMessageW(window_, IDC_OPT_DELAY, TBM_GETPOS, 0, 0));
    }
    bool Checked(int id) const { return ::IsDlgButtonChecked(window_, id) == BST_CHECKED; }
    bool Enabled(int id) const { return ::IsWindowEnabled(::GetDlgItem(window_, id)) != FALSE; }
    bool ControlVisible(int id) const {
        return (::GetWindowLongW(::GetDlgItem(window_, id), GWL_STYLE) & WS_VISIBLE) != 0;
    }
    void StoreSettings(const Settings& s) {
        key_.PutString(L"QuickCap", s.quickCap);
        key_.PutNumber(L"DelayTime", s.delayTime);
        key_.PutNumber(L"AlwaysFull", s.alwaysFull);
        key_.PutNumber(L"SafeMode", s.safeMode);
    }
    Settings Stored() const { return ReadSettings(key_.location(), {L"<none>", 99, 99, 99}); }

    ui::ScopedMessageCapture messages_;
    RegistryTestKey key_;
    ViewerApp app_;
    std::unique_ptr<OptionsDialog> dialog_;
    HWND window_ = nullptr;
    std::wstring chosenFolder_;
    int chooserCalls_ = 0;
};

TEST_F(OptionsDialogTest, FirstRunCreatesTheKeyAndShowsTheDefaults) {
    Create(true);
    EXPECT_EQ(key_.Values().size(), 5u);
    EXPECT_EQ(app_.optionsWindow, window_);
    EXPECT_FALSE(Visible());
    EXPECT_EQ(app_.delayTime.load(), 5000u);
    EXPECT_EQ(app_.alwaysFull.load(), 0u);
    EXPECT_EQ(app_.safeMode.load(), 0u);
    EXPECT_EQ(TrackbarPosition(), 5);
    EXPECT_EQ(Text(IDC_OPT_DELAY_VALUE), L"5");
    EXPECT_EQ(Text(IDC_OPT_FOLDER), DefaultSettings().quickCap);
    EXPECT_TRUE(messages_.Messages().empty());
}

TEST_F(OptionsDialogTest, LoadsStoredValuesIntoTheApplication) {
    StoreSettings({L"E:\\Shots", 12000, 1, 1});
    Create(true);
    EXPECT_EQ(app_.delayTime.load(), 12000u);
    EXPECT_EQ(app_.alwaysFull.load(), 1u);
    EXPECT_EQ(app_.safeMode.load(), 1u);
    EXPECT_EQ(Text(IDC_OPT_FOLDER), L"E:\\Shots");
    EXPECT_TRUE(Checked(IDC_OPT_ALWAYS_FULL));
    EXPECT_TRUE(Checked(IDC_OPT_SAFE_MODE));
    EXPECT_TRUE(Enabled(IDC_OPT_SAFE_MODE));
    EXPECT_FALSE(ControlVisible(IDC_OPT_SAFE_GREY_KOREAN));
    EXPECT_FALSE(ControlVisible(IDC_OPT_SAFE_GREY_ENGLISH));
}

TEST_F(OptionsDialogTest, UnevenDelayShowsWholeSecondsAndSavesThemBack) {
    StoreSettings({L"E:\\Shots", 3500, 0, 0});
    Create(true);
    EXPECT_EQ(app_.delayTime.load(), 3500u);
    Show();
    EXPECT_EQ(Text(IDC_OPT_DELAY_VALUE), L"3");
    EXPECT_EQ(TrackbarPosition(), 3);
    Press(IDC_OPT_OK);
    EXPECT_EQ(Stored().delayTime, 3000u);
    EXPECT_EQ(app_.delayTime.load(), 3000u);
    EXPECT_FALSE(Visible());
}

TEST_F(OptionsDialogTest, TrackbarAtZeroStoresNeverHide) {
    Create(true);
    Show();
    MoveTrackbar(0);
    EXPECT_EQ(Text(IDC_OPT_DELAY_VALUE), L"0");
    Press(IDC_OPT_OK);
    EXPECT_EQ(Stored().delayTime, 0u);
    EXPECT_EQ(app_.delayTime.load(), 0u);
}

TEST_F(OptionsDialogTest, OkSavesFolderChecksAndDelay) {
    Create(true);
    Show();
    chosenFolder_ = L"F:\\Chosen";
    Press(IDC_OPT_CHANGE);
    EXPECT_EQ(chooserCalls_, 1);
    EXPECT_EQ(Text(IDC_OPT_FOLDER), L"F:\\Chosen");
    EXPECT_EQ(Stored().quickCap, DefaultSettings().quickCap);  // nothing written before OK
    ClickAt(100, 270);                                         // the Always Full label
    ClickAt(100, 310);                                         // the Safe Mode label
    MoveTrackbar(30);
    EXPECT_EQ(app_.alwaysFull.load(), 0u);  // label clicks take effect at OK only
    Press(IDC_OPT_OK);
    const Settings stored = Stored();
    EXPECT_EQ(stored.quickCap, L"F:\\Chosen");
    EXPECT_EQ(stored.delayTime, 30000u);
    EXPECT_EQ(stored.alwaysFull, 1u);
    EXPECT_EQ(stored.safeMode, 1u);
    EXPECT_EQ(app_.alwaysFull.load(), 1u);
    EXPECT_EQ(app_.safeMode.load(), 1u);
    EXPECT_EQ(app_.delayTime.load(), 30000u);
}

TEST_F(OptionsDialogTest, CancelChangesNothingAndTheNextShowingShowsTheStoredValues) {
    StoreSettings({L"E:\\Stored", 7000, 0, 0});
    Create(true);
    Show();
    chosenFolder_ = L"G:\\NotKept";
    Press(IDC_OPT_CHANGE);
    ClickAt(35, 259);
    MoveTrackbar(12);
    Press(IDC_OPT_CANCEL);
    EXPECT_FALSE(Visible());
    const Settings stored = Stored();
    EXPECT_EQ(stored.quickCap, L"E:\\Stored");
    EXPECT_EQ(stored.delayTime, 7000u);
    EXPECT_EQ(stored.alwaysFull, 0u);
    EXPECT_EQ(app_.delayTime.load(), 7000u);
    EXPECT_EQ(app_.alwaysFull.load(), 0u);

    Show();
    EXPECT_EQ(Text(IDC_OPT_FOLDER), L"E:\\Stored");
    EXPECT_EQ(Text(IDC_OPT_DELAY_VALUE), L"7");
    EXPECT_EQ(TrackbarPosition(), 7);
    EXPECT_FALSE(Checked(IDC_OPT_ALWAYS_FULL));
}

TEST_F(OptionsDialogTest, AChooserThatPicksNothingLeavesTheFolder) {
    StoreSettings({L"E:\\Stored", 7000, 0, 0});
    Create(true);
    Show();
    Press(IDC_OPT_CHANGE);
    EXPECT_EQ(chooserCalls_, 1);
    EXPECT_EQ(Text(IDC_OPT_FOLDER), L"E:\\Stored");
}

TEST_F(OptionsDialogTest, AtFullSpeedSafeModeIsGreyedButKeptAndSaved) {
    StoreSettings({L"E:\\Stored", 5000, 0, 1});
    Create(false);
    EXPECT_FALSE(Enabled(IDC_OPT_SAFE_MODE));
    EXPECT_TRUE(ControlVisible(IDC_OPT_SAFE_GREY_KOREAN));
    EXPECT_FALSE(ControlVisible(IDC_OPT_SAFE_GREY_ENGLISH));
    Show();
    EXPECT_TRUE(Checked(IDC_OPT_SAFE_MODE));
    ClickAt(100, 310);  // its label does nothing
    ClickAt(35, 300);
    EXPECT_TRUE(Checked(IDC_OPT_SAFE_MODE));
    ClickAt(100, 270);  // the Always Full label still works
    EXPECT_TRUE(Checked(IDC_OPT_ALWAYS_FULL));
    Press(IDC_OPT_OK);
    EXPECT_EQ(Stored().safeMode, 1u);
    EXPECT_EQ(Stored().alwaysFull, 1u);
}

TEST_F(OptionsDialogTest, ShowingCentresTheDialogAndRereadsSafeModeOnly) {
    Create(true);
    StoreSettings({L"H:\\Outside", 9000, 1, 1});  // changed by someone else meanwhile
    Show();
    RECT r{};
    ::GetWindowRect(window_, &r);
    EXPECT_EQ(r.left, (::GetSystemMetrics(SM_CXSCREEN) - 410) / 2);
    EXPECT_EQ(r.top, (::GetSystemMetrics(SM_CYSCREEN) - 366) / 2);
    EXPECT_EQ(r.right - r.left, 410);
    EXPECT_EQ(r.bottom - r.top, 366);
    EXPECT_EQ(Text(IDC_OPT_FOLDER), L"H:\\Outside");
    EXPECT_EQ(TrackbarPosition(), 9);
    EXPECT_EQ(app_.safeMode.load(), 1u);
    EXPECT_EQ(app_.delayTime.load(), 5000u);
    EXPECT_EQ(app_.alwaysFull.load(), 0u);
}

TEST_F(OptionsDialogTest, ControlsArePlacedInPixels) {
    Create(true);
    const struct {
        int id;
        RECT rect;
    } cases[] = {
        {IDC_OPT_FOLDER, {32, 61, 382, 115}},      {IDC_OPT_CHANGE, {320, 124, 380, 150}},
        {IDC_OPT_DELAY, {32, 198, 237, 220}},      {IDC_OPT_DELAY_VALUE, {276, 206, 314, 224}},
        {IDC_OPT_ALWAYS_FULL, {18, 262, 33, 277}}, {IDC_OPT_SAFE_MODE, {18, 303, 33, 318}},
        {IDC_OPT_OK, {268, 330, 328, 356}},        {IDC_OPT_CANCEL, {332, 330, 392, 356}},
    };
    for (const auto& c : cases) {
        RECT r{};
        ::GetWindowRect(::GetDlgItem(window_, c.id), &r);
        ::MapWindowPoints(HWND_DESKTOP, window_, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_TRUE(::EqualRect(&r, &c.rect))
            << c.id << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

// Lets the dialog paint what it was asked to, for at most about a second.
void PumpMessages() {
    for (int round = 0; round < 50; ++round) {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        ::Sleep(20);
    }
}

// A skin bitmap of the test program's resources, for reading its pixels.
class ResourceBitmap {
public:
    explicit ResourceBitmap(int bitmapId)
        : bitmap_(static_cast<HBITMAP>(::LoadImageW(
              ::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(bitmapId), IMAGE_BITMAP, 0, 0, 0))),
          dc_(::CreateCompatibleDC(nullptr)),
          select_(dc_.get(), bitmap_.get()) {}
    harness::Rgb At(int x, int y) const {
        const COLORREF colour = ::GetPixel(dc_.get(), x, y);
        return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
    }

private:
    ui::ScopedBitmap bitmap_;
    ui::ScopedMemoryDC dc_;
    ui::ScopedSelect select_;
};

harness::Rgb BitmapColourAt(int bitmapId, int x, int y) {
    return ResourceBitmap(bitmapId).At(x, y);
}

// A point of the greyed Safe Mode label (placed at 37, 302) where it differs
// from the skin beneath it, so a capture tells which of the two is shown.
POINT GreyLabelTell() {
    const ResourceBitmap label(IDB_OPT_SAFE_GREY_KOREAN);
    const ResourceBitmap skin(IDB_OPT_SKIN_KOREAN);
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 300; ++x) {
            if (label.At(x, y) != skin.At(37 + x, 302 + y)) {
                return {x, y};
            }
        }
    }
    return {-1, -1};
}

// The shown dialog carries its skin and its button bitmaps where the table
// puts them, and the greyed Safe Mode label only at full speed. Set
// ZVP_SCREENSHOTS to a folder to keep the pictures for review.
TEST_F(OptionsDialogTest, PaintsItsSkinButtonsAndGreyedLabel) {
    const POINT tell = GreyLabelTell();
    ASSERT_GE(tell.x, 0) << "the greyed label looks like the skin";
    for (const bool highSpeed : {true, false}) {
        if (window_ != nullptr) {
            ::DestroyWindow(window_);
        }
        StoreSettings({L"C:\\Users\\Public\\QuickCap", 5000, 1, 0});
        Create(highSpeed);
        Show();
        ::SetForegroundWindow(window_);
        PumpMessages();
        const auto shot = harness::CaptureWindow(window_);
        ASSERT_TRUE(shot.has_value());
        EXPECT_EQ(shot->width, 410);
        EXPECT_EQ(shot->height, 366);
        EXPECT_GT(shot->DistinctColours(), 8u);
        EXPECT_EQ(shot->At(268 + 30, 330 + 13), BitmapColourAt(IDB_OK, 30, 13));
        EXPECT_EQ(shot->At(332 + 30, 330 + 13), BitmapColourAt(IDB_OPT_CANCEL, 30, 13));
        EXPECT_EQ(shot->At(320 + 30, 124 + 13), BitmapColourAt(IDB_OPT_CHANGE, 30, 13));
        EXPECT_EQ(shot->At(200, 10), BitmapColourAt(IDB_OPT_SKIN_KOREAN, 200, 10));
        const harness::Rgb expected =
            highSpeed ? BitmapColourAt(IDB_OPT_SKIN_KOREAN, 37 + tell.x, 302 + tell.y)
                      : BitmapColourAt(IDB_OPT_SAFE_GREY_KOREAN, tell.x, tell.y);
        EXPECT_EQ(shot->At(37 + tell.x, 302 + tell.y), expected) << "highSpeed " << highSpeed;
        if (const char* folder = std::getenv("ZVP_SCREENSHOTS")) {
            harness::WriteBmpFile(
                std::filesystem::path(folder) /
                    (highSpeed ? "options_dialog.bmp" : "options_dialog_usb1.bmp"),
                *shot);
        }
    }
}

// A refused key: the first run reports with two trailing blanks and goes on
// with the defaults; OK reports with one and keeps the dialog and settings.
class OptionsDialogRefusedKey : public OptionsDialogTest {
protected:
    void SetUp() override {
        ASSERT_EQ(
            ::RegCreateKeyExW(HKEY_CURRENT_USER, parentPath_.c_str(), 0, nullptr,
                              REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &parent_, nullptr),
            ERROR_SUCCESS);
    }
    void TearDown() override {
        OptionsDialogTest::TearDown();
        ::RegCloseKey(parent_);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, parentPath_.c_str());
    }
    void CreateRefused() {
        app_.highSpeed = 1;
        dialog_ = std::make_unique<OptionsDialog>(app_, SettingsLocation{parent_, L"Settings"},
                                                  [](HWND, std::wstring&) { return false; });
        window_ = dialog_->Create(::GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window_, nullptr);
    }
    std::wstring parentPath_ =
        L"Software\\ZvpTests\\OptionsVolatile-" + std::to_wstring(::GetCurrentProcessId());
    HKEY parent_ = nullptr;
};

TEST_F(OptionsDialogRefusedKey, BothRegistryMessagesAndTheirAftermath) {
    CreateRefused();
    auto shown = messages_.Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].owner, window_);
    EXPECT_EQ(shown[0].caption, L"(AWN000020)");
    EXPECT_EQ(shown[0].text, L"Registry Open Error!  ");
    EXPECT_EQ(shown[0].icon, ui::MessageIcon::Exclamation);
    EXPECT_EQ(app_.delayTime.load(), 5000u);
    EXPECT_EQ(TrackbarPosition(), 5);

    Show();
    MoveTrackbar(20);
    Press(IDC_OPT_OK);
    shown = messages_.Messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].caption, L"(AWN000020)");
    EXPECT_EQ(shown[1].text, L"Registry Open Error! ");
    EXPECT_EQ(shown[1].icon, ui::MessageIcon::Exclamation);
    EXPECT_TRUE(Visible());
    EXPECT_EQ(app_.delayTime.load(), 5000u);
}

BOOL CALLBACK MarkBrowseTitle(HWND child, LPARAM found) {
    wchar_t text[128] = {};
    ::GetWindowTextW(child, text, 128);
    if (std::wstring(text) == L"빠른 저장(Q-Save) 폴더를 고르세요...") {
        *reinterpret_cast<std::atomic<bool>*>(found) = true;
    }
    return TRUE;
}

// The real folder browser: owned by the dialog, with the Quick Save title;
// cancelling it leaves the folder text alone.
TEST_F(OptionsDialogTest, FolderBrowserShowsItsTitleAndCancelKeepsTheFolder) {
    StoreSettings({L"E:\\Stored", 5000, 0, 0});
    app_.highSpeed = 1;
    dialog_ = std::make_unique<OptionsDialog>(app_, key_.location());
    window_ = dialog_->Create(::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window_, nullptr);
    Show();

    std::atomic<bool> sawTitle{false};
    std::atomic<bool> answered{false};
    const HWND owner = window_;
    std::thread answerer([&] {
        for (int attempt = 0; attempt < 200 && !answered; ++attempt) {
            ::Sleep(50);
            HWND browser = nullptr;
            while ((browser = ::FindWindowExW(nullptr, browser, L"#32770", nullptr)) != nullptr) {
                if (::GetWindow(browser, GW_OWNER) != owner) {
                    continue;
                }
                ::EnumChildWindows(browser, MarkBrowseTitle, reinterpret_cast<LPARAM>(&sawTitle));
                ::PostMessageW(browser, WM_COMMAND, IDCANCEL, 0);
                answered = true;
                break;
            }
        }
    });
    Press(IDC_OPT_CHANGE);
    answerer.join();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(sawTitle);
    EXPECT_EQ(Text(IDC_OPT_FOLDER), L"E:\\Stored");
}

}  // namespace
}  // namespace zvp
