#include "settings/options_dialog.h"

#include <gtest/gtest.h>
#include <objbase.h>

#include <atomic>
#include <string>
#include <thread>

#include "tests/settings/options_dialog_fixture.h"

namespace zvp {
namespace {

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

// Mirror and flip are read with the settings at start-up; OK does not write
// them (the toggles do), and an older key without them shows the picture as
// the camera sends it.
TEST_F(OptionsDialogTest, LoadsMirrorAndFlipAtStartAndOkLeavesThem) {
    StoreSettings({L"E:\\Shots", 5000, 0, 0});
    key_.PutNumber(L"Mirror", 1);
    key_.PutNumber(L"Flip", 2);  // not 0 or 1: off
    Create(true);
    EXPECT_EQ(app_.mirrorOn.load(), 1u);
    EXPECT_EQ(app_.flipOn.load(), 0u);
    Show();
    Press(IDC_OPT_OK);
    RegistryTestKey::Value flip{};
    ASSERT_TRUE(key_.Find(L"Flip", flip));
    EXPECT_EQ(NumberOf(flip), 2u);
}

TEST_F(OptionsDialogTest, AKeyWithoutMirrorAndFlipShowsThePictureUnturned) {
    StoreSettings({L"E:\\Shots", 5000, 0, 0});
    app_.mirrorOn = 1;
    app_.flipOn = 1;
    Create(true);
    EXPECT_EQ(app_.mirrorOn.load(), 0u);
    EXPECT_EQ(app_.flipOn.load(), 0u);
    EXPECT_EQ(key_.Values().size(), 4u);
}

TEST_F(OptionsDialogTest, UnevenDelayShowsWholeSecondsAndSavesThemBack) {
    StoreSettings({L"E:\\Shots", 3500, 0, 0});
    Create(true);
    EXPECT_EQ(app_.delayTime.load(), 3000u);
    Show();
    EXPECT_EQ(Text(IDC_OPT_DELAY_VALUE), L"3");
    EXPECT_EQ(TrackbarPosition(), 3);
    Press(IDC_OPT_OK);
    EXPECT_EQ(Stored().delayTime, 3000u);
    EXPECT_EQ(app_.delayTime.load(), 3000u);
    EXPECT_FALSE(Visible());
}

// A delay no one could have set with the trackbar: shown, used and saved as
// the longest the trackbar holds, not as 4294967 seconds.
TEST_F(OptionsDialogTest, ADelayBeyondThirtySecondsIsShownUsedAndSavedAsThirty) {
    StoreSettings({L"E:\\Shots", 0xFFFFFFFF, 0, 0});
    Create(true);
    EXPECT_EQ(app_.delayTime.load(), 30000u);
    Show();
    EXPECT_EQ(Text(IDC_OPT_DELAY_VALUE), L"30");
    EXPECT_EQ(TrackbarPosition(), 30);
    Press(IDC_OPT_OK);
    EXPECT_EQ(Stored().delayTime, 30000u);
    EXPECT_EQ(app_.delayTime.load(), 30000u);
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

// Minimising the main window hides the dialog it owns and restoring it shows
// the dialog again: the user's unsaved edits and the place they dragged the
// dialog to are still there; only the next opening reloads and centres.
TEST_F(OptionsDialogTest, EditsSurviveMinimisingAndRestoringTheOwner) {
    StoreSettings({L"E:\\Stored", 7000, 0, 0});
    const HWND owner =
        ::CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                          nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(owner, nullptr);
    Create(true, owner);
    Show();
    chosenFolder_ = L"F:\\Picked";
    Press(IDC_OPT_CHANGE);
    MoveTrackbar(12);
    ClickAt(100, 270);  // the Always Full label
    ::SetWindowPos(window_, nullptr, 20, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);

    // As the taskbar minimises and restores the main window: the system
    // hides the windows it owns and shows them again.
    ::SetActiveWindow(owner);
    ::SendMessageW(owner, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_FALSE(Visible());
    ::SendMessageW(owner, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(Visible());
    EXPECT_EQ(Text(IDC_OPT_FOLDER), L"F:\\Picked");
    EXPECT_EQ(Text(IDC_OPT_DELAY_VALUE), L"12");
    EXPECT_EQ(TrackbarPosition(), 12);
    EXPECT_TRUE(Checked(IDC_OPT_ALWAYS_FULL));
    RECT r{};
    ::GetWindowRect(window_, &r);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.top, 30);

    Press(IDC_OPT_OK);
    EXPECT_EQ(Stored().quickCap, L"F:\\Picked");
    EXPECT_EQ(Stored().delayTime, 12000u);
    EXPECT_EQ(Stored().alwaysFull, 1u);

    // Closed, it stays closed through the next minimise and restore.
    ::SetActiveWindow(owner);
    ::SendMessageW(owner, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ::SendMessageW(owner, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(Visible());

    // Opened again by the user: the stored values, centred.
    StoreSettings({L"E:\\Elsewhere", 4000, 0, 0});
    Show();
    EXPECT_EQ(Text(IDC_OPT_FOLDER), L"E:\\Elsewhere");
    EXPECT_EQ(TrackbarPosition(), 4);
    ::GetWindowRect(window_, &r);
    EXPECT_EQ(r.left, (::GetSystemMetrics(SM_CXSCREEN) - 410) / 2);
    ::DestroyWindow(window_);
    window_ = nullptr;
    ::DestroyWindow(owner);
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

// What the shell's browse call found when the Options dialog called it.
struct BrowseCall {
    int calls = 0;
    HRESULT enterMultiThreaded = E_FAIL;  // entering a multi-threaded apartment there
    HWND owner = nullptr;
    std::wstring title;
    UINT flags = 0;
    bool rootedAtDesktop = false;
};
BrowseCall seenBrowse;

PIDLIST_ABSOLUTE WINAPI RecordBrowse(LPBROWSEINFOW info) {
    ++seenBrowse.calls;
    // A thread in a single-threaded apartment refuses to change its model.
    seenBrowse.enterMultiThreaded = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (SUCCEEDED(seenBrowse.enterMultiThreaded)) {
        ::CoUninitialize();
    }
    seenBrowse.owner = info->hwndOwner;
    seenBrowse.title = info->lpszTitle;
    seenBrowse.flags = info->ulFlags;
    seenBrowse.rootedAtDesktop = info->pidlRoot == nullptr;
    return nullptr;  // the user cancelled
}

// The browser runs with its thread in a single-threaded COM apartment, which
// it leaves again afterwards, so the thread is as it was.
TEST(OptionsFolderBrowser, RunsInASingleThreadedApartmentAndLeavesIt) {
    seenBrowse = {};
    const HWND owner = reinterpret_cast<HWND>(0x1234);
    bool chosen = true;
    HRESULT afterwards = E_FAIL;
    std::thread user([&] {
        std::wstring folder = L"unchanged";
        chosen = OptionsDialog::BrowseForQuickSaveFolderUsing(owner, folder, RecordBrowse);
        EXPECT_EQ(folder, L"unchanged");
        afterwards = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        if (SUCCEEDED(afterwards)) {
            ::CoUninitialize();
        }
    });
    user.join();
    EXPECT_FALSE(chosen);
    EXPECT_EQ(seenBrowse.calls, 1);
    EXPECT_EQ(seenBrowse.enterMultiThreaded, RPC_E_CHANGED_MODE);
    EXPECT_EQ(afterwards, S_OK);
    EXPECT_EQ(seenBrowse.owner, owner);
    EXPECT_EQ(seenBrowse.title, L"빠른 저장(Q-Save) 폴더를 고르세요...");
    EXPECT_TRUE(seenBrowse.flags & BIF_RETURNONLYFSDIRS);
    EXPECT_TRUE(seenBrowse.rootedAtDesktop);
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
        for (int attempt = 0; attempt < 1200 && !answered; ++attempt) {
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
