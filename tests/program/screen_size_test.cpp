// The program on screens smaller than its skinned windows: below 1024 × 720 it
// refuses to start, below 1280 × 1024 it starts with a warning. Each case runs
// the viewer inside a Wine virtual desktop of the size under test (started by
// Wine's explorer), so the program's own screen metrics are that size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "tests/harness/harness.h"

namespace zvp::harness {
namespace {

std::wstring ViewerPath() {
    return WindowsPathFromBuildPath(ZVP_VIEWER_PATH);
}

// The viewer running on a virtual desktop of its own; whatever of it still
// runs when the scenario ends is terminated.
class ViewerOnDesktop {
public:
    ViewerOnDesktop(std::wstring name, int width, int height) : name_(std::move(name)) {
        std::wstring command = L"explorer.exe /desktop=" + name_ + L"," + std::to_wstring(width) +
                               L"x" + std::to_wstring(height) + L" \"" + ViewerPath() + L"\"";
        std::wstring environment = BuildEnvironmentBlock({.virtualCamera = L"usb2"});
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION info{};
        started_ = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE,
                                    CREATE_UNICODE_ENVIRONMENT, environment.data(), nullptr,
                                    &startup, &info) != FALSE;
        if (started_) {
            ::CloseHandle(info.hThread);
            desktopProcess_ = info.hProcess;
        }
    }

    ~ViewerOnDesktop() {
        for (HANDLE process : {viewerProcess_, desktopProcess_}) {
            if (process != nullptr) {
                if (::WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
                    ::TerminateProcess(process, 0xDEAD);
                    ::WaitForSingleObject(process, 5000);
                }
                ::CloseHandle(process);
            }
        }
    }

    bool started() const { return started_; }

    // A visible top-level window on the desktop that `matches`.
    template <typename Matches>
    HWND WaitForWindow(Matches matches, Duration timeout = Duration{20000}) {
        HWND found = nullptr;
        WaitFor(
            [&] {
                found = FindOnDesktop(matches);
                return found != nullptr;
            },
            timeout);
        if (found != nullptr && viewerProcess_ == nullptr) {
            DWORD processId = 0;
            ::GetWindowThreadProcessId(found, &processId);
            viewerProcess_ =
                ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE,
                              FALSE, processId);
        }
        return found;
    }

    // Waits for the viewer (the process that showed the first window found)
    // to end; its exit code, or nothing when it still runs.
    std::optional<DWORD> WaitForViewerExit() {
        if (viewerProcess_ == nullptr ||
            ::WaitForSingleObject(viewerProcess_, 10000) != WAIT_OBJECT_0) {
            return std::nullopt;
        }
        DWORD code = 0;
        ::GetExitCodeProcess(viewerProcess_, &code);
        return code;
    }

private:
    template <typename Matches>
    HWND FindOnDesktop(Matches matches) {
        HDESK desktop =
            ::OpenDesktopW(name_.c_str(), 0, FALSE, DESKTOP_READOBJECTS | DESKTOP_ENUMERATE);
        if (desktop == nullptr) {
            return nullptr;
        }
        std::vector<HWND> windows;
        ::EnumDesktopWindows(
            desktop,
            [](HWND window, LPARAM list) {
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&windows));
        ::CloseDesktop(desktop);
        for (HWND window : windows) {
            if (::IsWindowVisible(window) && matches(window)) {
                return window;
            }
        }
        return nullptr;
    }

    std::wstring name_;
    bool started_ = false;
    HANDLE desktopProcess_ = nullptr;
    HANDLE viewerProcess_ = nullptr;
};

auto MessageBoxCaptioned(const std::wstring& caption) {
    return [caption](HWND window) {
        return ClassName(window) == L"#32770" && WindowText(window) == caption;
    };
}

bool IsMainWindow(HWND window) {
    return ::GetDlgItem(window, IDC_MAIN_SKIN) != nullptr;
}

TEST(ScreenSize, NarrowerThan1024IsRefused) {
    ViewerOnDesktop viewer(L"zvp1023x768", 1023, 768);
    ASSERT_TRUE(viewer.started());
    HWND box = viewer.WaitForWindow(MessageBoxCaptioned(L"ERROR (AWN00002)"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box),
              L"프로그램이 실행되기 위해서는 최소 1024x720 이상의 해상도가 필요합니다. ");
    ASSERT_TRUE(AnswerMessageBox(box));
    EXPECT_EQ(viewer.WaitForViewerExit(), 0u);
}

TEST(ScreenSize, LowerThan720IsRefused) {
    ViewerOnDesktop viewer(L"zvp1280x719", 1280, 719);
    ASSERT_TRUE(viewer.started());
    HWND box = viewer.WaitForWindow(MessageBoxCaptioned(L"ERROR (AWN00002)"));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(AnswerMessageBox(box));
    EXPECT_EQ(viewer.WaitForViewerExit(), 0u);
}

TEST(ScreenSize, Exactly1024x720StartsWithTheWarning) {
    ViewerOnDesktop viewer(L"zvp1024x720", 1024, 720);
    ASSERT_TRUE(viewer.started());
    HWND box = viewer.WaitForWindow(MessageBoxCaptioned(L"WARNING (AWN00001)"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box),
              L"전체 화면 보기에서 영상의 일부분이 보이지 않습니다.\n전체 영상을 보기 위해서는 "
              L"최소 1280x1024 이상의 해상도가 필요합니다. ");
    // The warning comes after the main window is up, and the program runs on.
    HWND main = viewer.WaitForWindow(IsMainWindow, Duration{0});
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(WindowText(main), L"ZVP View Panel - USB2.0 High Speed Mode");
    const RECT rect = ScreenRect(main);
    EXPECT_EQ(rect.left, (1024 - 975) / 2);
    EXPECT_EQ(rect.top, (720 - 758) / 2);
    ASSERT_TRUE(AnswerMessageBox(box));
    EXPECT_TRUE(::IsWindow(main));

    ASSERT_TRUE(PostCommand(main, IDC_MAIN_EXIT));
    EXPECT_EQ(viewer.WaitForViewerExit(), 0u);
}

}  // namespace
}  // namespace zvp::harness
