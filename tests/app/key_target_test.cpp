// Where the keyboard hook finds a key going: to the viewer's own skinned
// windows (whose shortcuts it keeps), or to an edit field, a message box or
// a system dialog (which keep their keys); and whether such a dialog is open.
#include <gtest/gtest.h>

#include <windows.h>

#include "app/key_target.h"
#include "app/viewer_app.h"

namespace {

// A top-level dialog-class window, as message boxes, the common dialogs and
// the viewer's own windows all are, with a button and an edit field.
struct DialogWindow {
    HWND window = nullptr;
    HWND button = nullptr;
    HWND edit = nullptr;

    DialogWindow() {
        window = ::CreateWindowExW(0, L"#32770", L"key target", WS_POPUP | WS_VISIBLE, 10, 10, 200,
                                   100, nullptr, nullptr, nullptr, nullptr);
        button = ::CreateWindowExW(0, L"Button", L"OK", WS_CHILD | WS_VISIBLE, 5, 5, 60, 20, window,
                                   nullptr, nullptr, nullptr);
        edit = ::CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE, 5, 30, 100, 20, window,
                                 nullptr, nullptr, nullptr);
    }
    ~DialogWindow() { ::DestroyWindow(window); }
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;
};

TEST(KeyTarget, ShortcutsBelongToTheSkinnedWindowsButNotToTheirEditFields) {
    DialogWindow skinned;
    DialogWindow foreign;
    ViewerApp app;
    app.controlPanelWindow = skinned.window;
    ASSERT_NE(skinned.edit, nullptr);
    ASSERT_NE(foreign.button, nullptr);

    struct Case {
        const char* what;
        HWND focus;
        bool toSkinned;
    };
    const Case cases[] = {
        {"a button of a skinned window", skinned.button, true},
        {"an edit field of a skinned window", skinned.edit, false},
        {"the button of a window that is not the viewer's", foreign.button, false},
    };
    for (const Case& c : cases) {
        ::SetFocus(c.focus);
        ASSERT_EQ(::GetFocus(), c.focus) << c.what;
        EXPECT_EQ(KeyGoesToSkinnedWindow(app), c.toSkinned) << c.what;
    }
}

TEST(KeyTarget, AVisibleDialogThatIsNotTheViewersOwnIsAModalOne) {
    DialogWindow skinned;
    ViewerApp app;
    app.mainWindow = skinned.window;
    EXPECT_FALSE(ModalDialogOpen(app)) << "the viewer's own dialog-class windows do not count";
    {
        DialogWindow box;
        EXPECT_TRUE(ModalDialogOpen(app));
        ::ShowWindow(box.window, SW_HIDE);
        EXPECT_FALSE(ModalDialogOpen(app)) << "a hidden one is not open";
    }
    EXPECT_FALSE(ModalDialogOpen(app));
}

}  // namespace
