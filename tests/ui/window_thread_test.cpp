// The window layer's thread check: a change made to a window by a thread
// that does not own it is caught, the owner's own changes are not, and a
// worker that posts instead leaves the change to the owner.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ui/window_layout.h"
#include "ui/window_thread.h"

namespace zvp::ui {
namespace {

constexpr int kButtonId = 100;
constexpr UINT kDisableButtonMessage = WM_APP + 1;

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kDisableButtonMessage) {
        EnableControl(window, kButtonId, false);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// A top-level window with one button, owned by the test's thread.
class OwnedWindow : public testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = OwnerProc;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"ZvpWindowThreadTest";
        ::RegisterClassW(&windowClass);
        window_ = ::CreateWindowExW(0, windowClass.lpszClassName, L"owner", WS_OVERLAPPEDWINDOW, 0,
                                    0, 200, 100, nullptr, nullptr, windowClass.hInstance, nullptr);
        ASSERT_NE(window_, nullptr);
        button_ =
            ::CreateWindowExW(0, L"BUTTON", L"b", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, window_,
                              reinterpret_cast<HMENU>(kButtonId), windowClass.hInstance, nullptr);
        ASSERT_NE(button_, nullptr);
    }
    void TearDown() override { ::DestroyWindow(window_); }

    // Runs `work` on a thread of its own while this thread answers the
    // messages it sends to the window (a change from another thread waits
    // for the owner to take it).
    void OnWorker(const std::function<void()>& work) {
        HANDLE done = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        std::thread worker([&] {
            work();
            ::SetEvent(done);
        });
        while (::MsgWaitForMultipleObjects(1, &done, FALSE, INFINITE, QS_ALLINPUT) !=
               WAIT_OBJECT_0) {
            Pump();
        }
        worker.join();
        ::CloseHandle(done);
    }

    // Handles what is waiting in this thread's queue.
    void Pump() {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::DispatchMessageW(&message);
        }
    }

    HWND window_ = nullptr;
    HWND button_ = nullptr;
};

struct Change {
    const char* name;
    std::function<void(HWND window, HWND button)> make;
};

std::vector<Change> Changes() {
    return {
        {"EnableWindow", [](HWND window, HWND) { EnableControl(window, kButtonId, false); }},
        {"ShowWindow", [](HWND window, HWND) { ShowControl(window, kButtonId, false); }},
        {"SetWindowText", [](HWND window, HWND) { SetWindowTextChecked(window, L"title"); }},
        {"SetTimer", [](HWND window, HWND) { StartWindowTimer(window, 1, 60'000); }},
        {"KillTimer", [](HWND window, HWND) { StopWindowTimer(window, 1); }},
        {"EnableWindow", [](HWND, HWND button) { EnableWindowChecked(button, true); }},
        {"ShowWindow", [](HWND, HWND button) { ShowWindowChecked(button, SW_SHOW); }},
    };
}

TEST_F(OwnedWindow, EachChangeFromAWorkerIsCaught) {
    for (const Change& change : Changes()) {
        SCOPED_TRACE(change.name);
        ScopedWindowThreadRecord record;
        OnWorker([&] { change.make(window_, button_); });
        EXPECT_EQ(record.Violations(), std::vector<std::string>{change.name});
    }
}

TEST_F(OwnedWindow, TheOwnersOwnChangesPass) {
    ScopedWindowThreadRecord record;
    for (const Change& change : Changes()) {
        change.make(window_, button_);
    }
    EXPECT_TRUE(record.Violations().empty());
    EXPECT_TRUE(OwnsWindow(window_));
}

TEST_F(OwnedWindow, AWorkerThatPostsLeavesTheChangeToTheOwner) {
    ScopedWindowThreadRecord record;
    std::thread([&] { ::PostMessageW(window_, kDisableButtonMessage, 0, 0); }).join();
    Pump();
    EXPECT_TRUE(record.Violations().empty());
    EXPECT_FALSE(::IsWindowEnabled(button_));
}

TEST_F(OwnedWindow, AWindowThatIsGoneBelongsToNobodyToCheck) {
    ::DestroyWindow(window_);
    ScopedWindowThreadRecord record;
    std::thread([&] { StopWindowTimer(window_, 1); }).join();
    EXPECT_TRUE(record.Violations().empty());
    EXPECT_TRUE(OwnsWindow(nullptr));
}

}  // namespace
}  // namespace zvp::ui
