// The picture's context menu, its keys and Copy in the running viewer: the
// menu comes up on the picture in every view and reads as it should, the
// keys change what it shows, its items run their commands, Copy puts the
// picture on the screen on the clipboard, and an open message box keeps the
// keys from acting.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/program/video_panel_scenario.h"
#include "tests/program/viewer_scenario.h"

namespace zvp::harness {
namespace {

const std::wstring kCopyFailedCaption = L"Error (AIG00005)";
const std::wstring kCopyFailedText = L"그림을 클립보드에 복사할 수 없습니다.";
// The class of the system's popup menus.
const std::wstring kMenuClass = L"#32768";

// One item of the menu as the probe wrote it (tests/program/menu_probe.cpp).
struct MenuLine {
    int depth = 0;
    std::wstring flags;  // C checked, G greyed, R radio mark, S submenu
    std::wstring text;
    bool operator==(const MenuLine&) const = default;
};

void PrintTo(const MenuLine& line, std::ostream* out) {
    std::string text(line.text.size() * 4 + 1, '\0');
    text.resize(static_cast<size_t>(
                    ::WideCharToMultiByte(CP_UTF8, 0, line.text.c_str(), -1, text.data(),
                                          static_cast<int>(text.size()), nullptr, nullptr)) -
                1);
    std::string flags(line.flags.begin(), line.flags.end());
    *out << line.depth << " [" << flags << "] " << text;
}

std::wstring Widen(const std::string& utf8) {
    std::wstring wide(utf8.size() + 1, L'\0');
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.data(),
                                             static_cast<int>(wide.size()));
    wide.resize(length > 0 ? static_cast<size_t>(length) - 1 : 0);
    return wide;
}

std::vector<MenuLine> ReadMenuFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<MenuLine> lines;
    std::string line;
    while (std::getline(in, line)) {
        const size_t first = line.find('\x1F');
        const size_t second = line.find('\x1F', first + 1);
        if (first == std::string::npos || second == std::string::npos) {
            lines.push_back({-1, L"", Widen(line)});
            continue;
        }
        lines.push_back({std::stoi(line.substr(0, first)),
                         Widen(line.substr(first + 1, second - first - 1)),
                         Widen(line.substr(second + 1))});
    }
    return lines;
}

// The menu with the program's state as at start, plus the flags given per
// item text: "" takes them off, "C" checks.
std::vector<MenuLine> ExpectedMenu(
    std::initializer_list<std::pair<std::wstring, std::wstring>> changes = {}) {
    std::vector<MenuLine> menu = {
        {0, L"", L"그림 복사\tCtrl+C"},
        {0, L"", L"좌우 반전\tCtrl+M"},
        {0, L"", L"상하 반전\tCtrl+U"},
        {0, L"", L"펜\tCtrl+D"},
        {0, L"S", L"펜 색"},
        {1, L"CR", L"빨강"},
        {1, L"R", L"파랑"},
        {1, L"R", L"초록"},
        {1, L"R", L"검정"},
        {1, L"R", L"노랑"},
        {0, L"G", L"그림 지우기\tDelete"},  // nothing drawn yet
        {0, L"S", L"간격 녹화"},
        {1, L"CR", L"끄기"},
        {1, L"R", L"1초"},
        {1, L"R", L"5초"},
        {1, L"R", L"10초"},
        {1, L"R", L"30초"},
        {1, L"R", L"60초"},
    };
    for (const auto& [text, flags] : changes) {
        for (MenuLine& line : menu) {
            if (line.text == text) {
                line.flags = flags;
            }
        }
    }
    return menu;
}

bool SendInputs(std::vector<INPUT> inputs) {
    return ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) ==
           inputs.size();
}

// Keys, one after the other, to whatever has the keyboard now: an open menu
// must not be brought behind its window first.
bool TypeKeys(std::initializer_list<WORD> keys) {
    for (WORD key : keys) {
        INPUT down{};
        down.type = INPUT_KEYBOARD;
        down.ki.wVk = key;
        INPUT up = down;
        up.ki.dwFlags = KEYEVENTF_KEYUP;
        if (!SendInputs({down, up})) {
            return false;
        }
        Pause(Duration{50});
    }
    return true;
}

// A chord to whatever has the keyboard now, without bringing a window to
// the front first (which would move the focus to a dialog's first control).
bool TypeChord(std::initializer_list<WORD> keys) {
    std::vector<INPUT> inputs;
    for (WORD key : keys) {
        INPUT down{};
        down.type = INPUT_KEYBOARD;
        down.ki.wVk = key;
        down.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
        if (key == VK_DELETE) {
            down.ki.dwFlags = KEYEVENTF_EXTENDEDKEY;
        }
        inputs.push_back(down);
    }
    const size_t downs = inputs.size();
    for (size_t i = downs; i-- > 0;) {
        INPUT up = inputs[i];
        up.ki.dwFlags |= KEYEVENTF_KEYUP;
        inputs.push_back(up);
    }
    const bool sent = SendInputs(inputs);
    Pause(Duration{50});
    return sent;
}

// The clipboard's device-independent bitmap, once there is one.
std::optional<std::vector<uint8_t>> ClipboardDib() {
    std::optional<std::vector<uint8_t>> dib;
    WaitFor([&] {
        if (!::OpenClipboard(nullptr)) {
            return false;  // the viewer may be putting it there just now
        }
        if (HANDLE data = ::GetClipboardData(CF_DIB)) {
            if (const auto* bytes = static_cast<const uint8_t*>(::GlobalLock(data))) {
                dib.emplace(bytes, bytes + ::GlobalSize(data));
                ::GlobalUnlock(data);
            }
        }
        ::CloseClipboard();
        return dib.has_value();
    });
    return dib;
}

// The clipboard's text, once there is text there.
std::optional<std::wstring> ClipboardText() {
    std::optional<std::wstring> text;
    WaitFor([&] {
        if (!::OpenClipboard(nullptr)) {
            return false;
        }
        if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* chars = static_cast<const wchar_t*>(::GlobalLock(data))) {
                text.emplace(chars);
                ::GlobalUnlock(data);
            }
        }
        ::CloseClipboard();
        return text.has_value();
    });
    return text;
}

bool ClipboardHasDib() {
    return ::IsClipboardFormatAvailable(CF_DIB) != FALSE;
}

bool EmptyTheClipboard() {
    if (!::OpenClipboard(nullptr)) {
        return false;
    }
    const bool emptied = ::EmptyClipboard() != FALSE;
    ::CloseClipboard();
    return emptied;
}

// A 24-bit bottom-up DIB as a picture, top row first; nothing for another kind.
std::optional<Picture> PictureOfDib(const std::vector<uint8_t>& dib) {
    BITMAPINFOHEADER header{};
    if (dib.size() < sizeof(header)) {
        return std::nullopt;
    }
    std::memcpy(&header, dib.data(), sizeof(header));
    const size_t rowBytes = (static_cast<size_t>(header.biWidth) * 3 + 3) & ~size_t{3};
    if (header.biSize != sizeof(header) || header.biBitCount != 24 || header.biHeight <= 0 ||
        header.biCompression != BI_RGB ||
        dib.size() < sizeof(header) + rowBytes * static_cast<size_t>(header.biHeight)) {
        return std::nullopt;
    }
    Picture picture{header.biWidth, header.biHeight, {}};
    for (int y = 0; y < picture.height; ++y) {
        const uint8_t* row = dib.data() + sizeof(header) + rowBytes * (picture.height - 1 - y);
        picture.bgr.insert(picture.bgr.end(), row, row + picture.width * 3);
    }
    return picture;
}

// The share of pixels two pictures of the same size have in common.
double SameShare(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height || a.bgr.size() != b.bgr.size()) {
        return 0;
    }
    size_t same = 0;
    for (size_t i = 0; i < a.bgr.size(); i += 3) {
        same += std::memcmp(&a.bgr[i], &b.bgr[i], 3) == 0 ? 1 : 0;
    }
    return static_cast<double>(same) / (a.bgr.size() / 3);
}

class PictureMenuScenario : public LiveScenario {
protected:
    void TearDown() override {
        // A case that stopped while it held the clipboard gives it back.
        ::CloseClipboard();
        if (hook_ != nullptr) {
            ::UnhookWindowsHookEx(hook_);
        }
        if (probe_ != nullptr) {
            ::FreeLibrary(probe_);
        }
    }

    // Live video in the Half view with the probe on the viewer's menus.
    // Call through ASSERT_NO_FATAL_FAILURE.
    void StartWithProbe(const wchar_t* camera = L"usb2") {
        const bool usb2 = std::wstring(camera) == L"usb2";
        StartViewer({.virtualCamera = camera,
                     .environment = {{L"ZVP_MENU_PROBE_FILE", menuFile_.wstring()}}});
        WaitForMainWindow();
        panel_ = WaitForControlPanel();
        ASSERT_NE(panel_, nullptr) << DescribeWindows(viewer_.ProcessId());
        // At USB 1.1 "Quick" stays off for good; Capture tells that live runs.
        ASSERT_TRUE(
            WaitForEnabled(usb2 ? MainControl(IDC_MAIN_QUICK) : PanelControl(IDC_CP_CAPTURE), true,
                           kStartTimeout));
        ASSERT_TRUE(ScreenWatch(PictureOnScreen()).WaitForChange());
        probe_ = ::LoadLibraryW(WindowsPathFromBuildPath(ZVP_MENU_PROBE_PATH).c_str());
        ASSERT_NE(probe_, nullptr);
        const auto probe = reinterpret_cast<HOOKPROC>(
            reinterpret_cast<void*>(::GetProcAddress(probe_, "ProbeMenus")));
        ASSERT_NE(probe, nullptr);
        hook_ = ::SetWindowsHookExW(WH_CALLWNDPROC, probe, probe_,
                                    ::GetWindowThreadProcessId(main_, nullptr));
        ASSERT_NE(hook_, nullptr);
    }

    HWND OpenMenu() const { return FindWindowOf(viewer_.ProcessId(), {.className = kMenuClass}); }

    // Right-clicks `client` of the main window; the menu's items once it is
    // up, nothing when no menu came.
    std::optional<std::vector<MenuLine>> RightClickMenu(POINT client,
                                                        Duration timeout = kDefaultTimeout) {
        std::error_code ignored;
        std::filesystem::remove(menuFile_, ignored);
        POINT screen = client;
        ::ClientToScreen(main_, &screen);
        EXPECT_TRUE(RightClickAt(screen));
        if (!WaitFor([&] { return OpenMenu() != nullptr && std::filesystem::exists(menuFile_); },
                     timeout)) {
            return std::nullopt;
        }
        return ReadMenuFile(menuFile_);
    }

    // Esc, which the open menu takes for itself.
    void CloseMenuWithEsc() {
        ASSERT_TRUE(TypeKeys({VK_ESCAPE}));
        ASSERT_TRUE(WaitForNoWindowOf(viewer_.ProcessId(), {.className = kMenuClass}));
    }

    // Chooses an item with the keyboard: `downs` presses of Down from the
    // top, then into a submenu and `subDowns` further down, then Enter.
    void ChooseWithKeys(int downs, std::optional<int> subDowns = std::nullopt) {
        std::vector<WORD> keys(static_cast<size_t>(downs), VK_DOWN);
        if (subDowns) {
            keys.push_back(VK_RIGHT);
            keys.insert(keys.end(), static_cast<size_t>(*subDowns), VK_DOWN);
        }
        keys.push_back(VK_RETURN);
        for (WORD key : keys) {
            ASSERT_TRUE(TypeKeys({key}));
        }
        ASSERT_TRUE(WaitForNoWindowOf(viewer_.ProcessId(), {.className = kMenuClass}));
    }

    // The middle of the Half view's picture, in the main window's client area.
    static constexpr POINT kHalfMiddle{(kHalfPicture.left + kHalfPicture.right) / 2,
                                       (kHalfPicture.top + kHalfPicture.bottom) / 2};

    ScratchDirectory scratch_;
    std::filesystem::path menuFile_ = scratch_.Path() / L"menu.txt";
    HMODULE probe_ = nullptr;
    HHOOK hook_ = nullptr;
};

struct ViewCase {
    const char* name;
    int button;    // the view's button; 0 for the Half view the viewer starts in
    POINT client;  // a point of the picture in the main window's client area
    bool captioned;
};

void PrintTo(const ViewCase& view, std::ostream* out) {
    *out << view.name;
}

class PictureMenuInEachView : public PictureMenuScenario,
                              public testing::WithParamInterface<ViewCase> {};

TEST_P(PictureMenuInEachView, ComesUpOnThePictureAndEscClosesItAlone) {
    const ViewCase& view = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartWithProbe());
    const bool large = view.button == IDC_MAIN_FULL || view.button == IDC_MAIN_SCREEN;
    if (view.button != 0) {
        ASSERT_TRUE(Click(MainControl(view.button)));
        if (large) {
            ASSERT_TRUE(WaitForShown(MainControl(IDC_MAIN_EXIT), false));
        }
        // Live again in the new view, with the windows repainted around it.
        ASSERT_TRUE(WaitUntilPainted(viewer_.ProcessId()));
        ASSERT_TRUE(ScreenWatch(ScreenRect(main_)).WaitForChange());
    }

    // The keys work in this view too.
    ASSERT_TRUE(PressKeys(main_, {VK_CONTROL, 'D'}));
    const std::optional<std::vector<MenuLine>> menu = RightClickMenu(view.client);
    ASSERT_TRUE(menu.has_value()) << DescribeWindows(viewer_.ProcessId());
    EXPECT_EQ(*menu, ExpectedMenu({{L"펜\tCtrl+D", L"C"}}));
    EXPECT_TRUE(WaitUntilPainted(viewer_.ProcessId()));
    Screenshot(L"menu");

    // Esc belongs to the open menu: it closes it and leaves the view alone.
    ASSERT_NO_FATAL_FAILURE(CloseMenuWithEsc());
    if (large) {
        EXPECT_FALSE(WaitForShown(MainControl(IDC_MAIN_EXIT), true, Duration{1500}))
            << "Esc left the view";
        ASSERT_TRUE(PressKeys(main_, {VK_ESCAPE}));
        ASSERT_TRUE(WaitForShown(MainControl(IDC_MAIN_EXIT), true));
    } else {
        // The skin beside the picture has no menu.
        EXPECT_FALSE(RightClickMenu({20, 300}, Duration{1500}).has_value());
    }
    EndThroughExit();
}

INSTANTIATE_TEST_SUITE_P(Views, PictureMenuInEachView,
                         testing::Values(ViewCase{"Quarter", IDC_MAIN_QUAR, {364, 302}, false},
                                         ViewCase{"Half", 0, {364, 302}, false},
                                         ViewCase{"Full", IDC_MAIN_FULL, {400, 300}, true},
                                         ViewCase{"Screen", IDC_MAIN_SCREEN, {400, 300}, false}),
                         [](const testing::TestParamInfo<ViewCase>& info) {
                             return std::string(info.param.name);
                         });

using PictureMenu = PictureMenuScenario;

TEST_F(PictureMenu, KeysChangeWhatItShowsAndItsItemsRunTheirCommands) {
    ASSERT_NO_FATAL_FAILURE(StartWithProbe());
    ASSERT_TRUE(PressKeys(main_, {VK_CONTROL, 'M'}));
    ASSERT_TRUE(PressKeys(main_, {VK_CONTROL, 'U'}));
    ASSERT_TRUE(PressKeys(main_, {VK_CONTROL, 'D'}));
    std::optional<std::vector<MenuLine>> menu = RightClickMenu(kHalfMiddle);
    ASSERT_TRUE(menu.has_value());
    EXPECT_EQ(*menu, ExpectedMenu({{L"좌우 반전\tCtrl+M", L"C"},
                                   {L"상하 반전\tCtrl+U", L"C"},
                                   {L"펜\tCtrl+D", L"C"}}));
    EXPECT_TRUE(WaitUntilPainted(viewer_.ProcessId()));
    Screenshot(L"checked");
    // Down to "펜 색", into it, down to "파랑", Enter.
    ASSERT_NO_FATAL_FAILURE(ChooseWithKeys(5, 1));

    // A second press of each key turns it off again.
    ASSERT_TRUE(PressKeys(main_, {VK_CONTROL, 'M'}));
    ASSERT_TRUE(PressKeys(main_, {VK_CONTROL, 'U'}));
    ASSERT_TRUE(PressKeys(main_, {VK_CONTROL, 'D'}));
    menu = RightClickMenu(kHalfMiddle);
    ASSERT_TRUE(menu.has_value());
    EXPECT_EQ(*menu, ExpectedMenu({{L"빨강", L"R"}, {L"파랑", L"CR"}}));
    // Down to "간격 녹화" (past the greyed "그림 지우기"), into it, to "10초".
    ASSERT_NO_FATAL_FAILURE(ChooseWithKeys(7, 3));

    menu = RightClickMenu(kHalfMiddle);
    ASSERT_TRUE(menu.has_value());
    EXPECT_EQ(*menu,
              ExpectedMenu({{L"빨강", L"R"}, {L"파랑", L"CR"}, {L"끄기", L"R"}, {L"10초", L"CR"}}));
    // "좌우 반전" from the menu itself.
    ASSERT_NO_FATAL_FAILURE(ChooseWithKeys(2));
    menu = RightClickMenu(kHalfMiddle);
    ASSERT_TRUE(menu.has_value());
    EXPECT_EQ(menu->at(1), (MenuLine{0, L"C", L"좌우 반전\tCtrl+M"}));
    ASSERT_NO_FATAL_FAILURE(CloseMenuWithEsc());
    EndThroughExit();
}

TEST_F(PictureMenu, AHeldClipboardIsReportedAndKeysWaitWhileTheBoxIsOpen) {
    ASSERT_NO_FATAL_FAILURE(StartWithProbe());
    ASSERT_TRUE(EmptyTheClipboard());
    // This test holds the clipboard, as another program can.
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ASSERT_TRUE(PressKeys(main_, {VK_CONTROL, 'C'}));
    const HWND box = WaitForMessageBox(viewer_.ProcessId(), kCopyFailedCaption);
    ASSERT_NE(box, nullptr) << DescribeWindows(viewer_.ProcessId());
    EXPECT_EQ(MessageBoxText(box), kCopyFailedText);
    EXPECT_EQ(MessageBoxIconOf(box), MessageBoxIcon::Exclamation);
    EXPECT_TRUE(WaitUntilPainted(viewer_.ProcessId()));
    Screenshot(L"copy-failed");

    // Neither at the box nor at the main window behind it.
    ASSERT_TRUE(PressKeys(box, {VK_CONTROL, 'M'}));
    ASSERT_TRUE(PressKeys(box, {VK_CONTROL, 'U'}));
    // The box owns the main window, which may not come to the front: the
    // keys then go wherever the system sends them, never to a shortcut.
    PressKeys(main_, {VK_CONTROL, 'D'});
    ASSERT_TRUE(::IsWindow(box));
    ASSERT_TRUE(AnswerMessageBox(box, IDOK));
    ASSERT_TRUE(::CloseClipboard());

    const std::optional<std::vector<MenuLine>> menu = RightClickMenu(kHalfMiddle);
    ASSERT_TRUE(menu.has_value());
    EXPECT_EQ(*menu, ExpectedMenu()) << "a key acted while the box was open";
    ASSERT_NO_FATAL_FAILURE(CloseMenuWithEsc());

    // With the clipboard free the copy goes through.
    ASSERT_TRUE(PressKeys(main_, {VK_CONTROL, 'C'}));
    EXPECT_TRUE(ClipboardDib().has_value());
    EXPECT_EQ(FindAnyMessageBox(viewer_.ProcessId()), nullptr);
    EndThroughExit();
}

class PictureCopyAtEachSpeed : public PictureMenuScenario,
                               public testing::WithParamInterface<const wchar_t*> {};

// At USB 2.0 the copy is a painter's newest picture; at USB 1.1 the picture
// the strips are being assembled in.
TEST_P(PictureCopyAtEachSpeed, CtrlCPutsThePictureOnTheScreenOnTheClipboard) {
    ASSERT_NO_FATAL_FAILURE(StartWithProbe(GetParam()));

    // Live: the copy and a screenshot right after it differ at most where
    // the picture changed in between.
    ASSERT_TRUE(EmptyTheClipboard());
    ASSERT_TRUE(PressKeys(main_, {VK_CONTROL, 'C'}));
    std::optional<std::vector<uint8_t>> dib = ClipboardDib();
    const std::optional<Picture> liveScreen = CaptureScreenArea(PictureOnScreen());
    ASSERT_TRUE(dib.has_value());
    ASSERT_TRUE(liveScreen.has_value());
    std::optional<Picture> copied = PictureOfDib(*dib);
    ASSERT_TRUE(copied.has_value()) << "not a 24-bit bottom-up DIB";
    EXPECT_EQ(copied->width, 640);
    EXPECT_EQ(copied->height, 512);
    // At USB 1.1 a strip or two (an eighth of the picture each) may have
    // come in between.
    EXPECT_GT(SameShare(*copied, *liveScreen), 0.7);

    // A still holds still: the copy is the picture on the screen exactly.
    ASSERT_NO_FATAL_FAILURE(ShowAStill(panel_));
    // The last live picture may still be on the screen for a moment.
    ASSERT_TRUE(
        WaitFor([&] { return ScreenWatch(PictureOnScreen()).StaysUnchanged(Duration{500}); }));
    // The still has the menu too, and its copy item takes it as well.
    ASSERT_TRUE(EmptyTheClipboard());
    const std::optional<std::vector<MenuLine>> menu = RightClickMenu(kHalfMiddle);
    ASSERT_TRUE(menu.has_value());
    EXPECT_EQ(*menu, ExpectedMenu());
    ASSERT_NO_FATAL_FAILURE(ChooseWithKeys(1));
    EXPECT_TRUE(ClipboardDib().has_value());
    ASSERT_TRUE(EmptyTheClipboard());
    ASSERT_TRUE(PressKeys(main_, {VK_CONTROL, 'C'}));
    dib = ClipboardDib();
    const std::optional<Picture> stillScreen = CaptureScreenArea(PictureOnScreen());
    ASSERT_TRUE(dib.has_value());
    ASSERT_TRUE(stillScreen.has_value());
    copied = PictureOfDib(*dib);
    ASSERT_TRUE(copied.has_value());
    EXPECT_EQ(SameShare(*copied, *stillScreen), 1.0);
    Screenshot(L"still");
    EndThroughExit();
}

INSTANTIATE_TEST_SUITE_P(Speeds, PictureCopyAtEachSpeed, testing::Values(L"usb2", L"usb1"),
                         [](const testing::TestParamInfo<const wchar_t*>& info) {
                             return std::wstring(info.param) == L"usb2" ? std::string("Usb2")
                                                                        : std::string("Usb1");
                         });

using PictureKeysInTheCaption = VideoPanelScenario;

// The Video Panel's caption is an edit field: Ctrl+C and Delete are its own.
TEST_F(PictureKeysInTheCaption, CopyAndDeleteTheCaptionsTextNotThePicture) {
    ASSERT_NO_FATAL_FAILURE(OpenVideoPanel());
    ASSERT_TRUE(Click(Control(panel_, IDC_REC_CAPTION_ON)));  // the caption takes the focus
    const HWND caption = Control(panel_, IDC_REC_CAPTION);
    ASSERT_TRUE(WaitForEnabled(caption, true));
    // The panel in front and a real click put the keyboard's focus in it.
    ASSERT_TRUE(BringToFront(panel_));
    ASSERT_TRUE(ClickWithMouse(caption));
    // Characters sent as input do not come out of Wine's keyboard translation
    // here: the text is set as typing leaves it, then selected.
    ASSERT_TRUE(SetControlText(panel_, IDC_REC_CAPTION, L"ab"));
    ::SendMessageW(caption, EM_SETSEL, 0, -1);
    ASSERT_TRUE(EmptyTheClipboard());

    ASSERT_TRUE(TypeChord({VK_CONTROL, 'C'}));
    EXPECT_EQ(ClipboardText(), L"ab");
    EXPECT_FALSE(ClipboardHasDib()) << "Ctrl+C in the caption copied the picture";
    ASSERT_TRUE(TypeChord({VK_DELETE}));
    EXPECT_TRUE(WaitForText(caption, L""));
    EndThroughExit();
}

}  // namespace
}  // namespace zvp::harness
