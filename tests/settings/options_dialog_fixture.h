// The Options dialog as start-up creates it, on a settings key and an
// application object of the test's own, with a folder chooser that answers
// what the test says. Shared by the behaviour tests and the screen tests.
#pragma once

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "resources/resource_ids.h"
#include "settings/options_dialog.h"
#include "tests/settings/registry_test_key.h"
#include "tests/support/dialog_driver.h"
#include "ui/message_box.h"

namespace zvp {

class OptionsDialogTest : public ::testing::Test {
protected:
    // Runs once for the suite and registers the common control classes, including the trackbar
    // class, before any dialog creates its controls.
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
        ::InitCommonControlsEx(&controls);
    }

    void TearDown() override {
        if (window_ != nullptr) {
            ::DestroyWindow(window_);
        }
    }

    // Creates the dialog as start-up does, at high or full speed, owned by
    // `owner` as the main window owns it.
    void Create(bool highSpeed, HWND owner = nullptr) {
        // Set before the dialog is built, so it sees the speed as it creates its controls.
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
        window_ = dialog_->Create(::GetModuleHandleW(nullptr), owner);
        // A fatal assertion here ends only this helper, so callers go on with window_ still null.
        ASSERT_NE(window_, nullptr);
    }

    void Press(int id) { test_support::SendClick(window_, id); }
    // Coordinates are client pixels of the dialog, and only the button-down message is sent.
    void ClickAt(int x, int y) {
        ::SendMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    }
    void Show() { ::ShowWindow(window_, SW_SHOW); }
    bool Visible() const { return ::IsWindowVisible(window_) != FALSE; }
    // TBM_SETPOS does not notify the parent, so this also sends the WM_HSCROLL that a drag would
    // send.
    void MoveTrackbar(int seconds) {
        HWND trackbar = ::GetDlgItem(window_, IDC_OPT_DELAY);
        ::SendMessageW(trackbar, TBM_SETPOS, TRUE, seconds);
        ::SendMessageW(window_, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, seconds),
                       reinterpret_cast<LPARAM>(trackbar));
    }

    std::wstring Text(int id) const {
        // Longer texts are cut to 511 characters.
        wchar_t text[512] = {};
        ::GetDlgItemTextW(window_, id, text, 512);
        return text;
    }
    int TrackbarPosition() const {
        return static_cast<int>(::SendDlgItemMessageW(window_, IDC_OPT_DELAY, TBM_GETPOS, 0, 0));
    }
    bool Checked(int id) const { return ::IsDlgButtonChecked(window_, id) == BST_CHECKED; }
    bool Enabled(int id) const { return ::IsWindowEnabled(::GetDlgItem(window_, id)) != FALSE; }
    // Reads the control's own WS_VISIBLE flag, which still answers while the dialog itself is
    // hidden.
    bool ControlVisible(int id) const {
        return (::GetWindowLongW(::GetDlgItem(window_, id), GWL_STYLE) & WS_VISIBLE) != 0;
    }
    // Writes only these four values; tests that need Mirror or Flip add them themselves.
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
    // Declared after app_ and key_, so it is destroyed before them.
    std::unique_ptr<OptionsDialog> dialog_;
    HWND window_ = nullptr;
    std::wstring chosenFolder_;
    int chooserCalls_ = 0;
};

}  // namespace zvp
