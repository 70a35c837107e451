#include "tools/harness/message_box.h"

#include <limits>
#include <optional>
#include <vector>

#include "tools/harness/common_dialogs.h"
#include "tools/harness/screenshot.h"
#include "tools/harness/windows.h"

namespace zvp::harness {

namespace {

constexpr wchar_t kDialogClass[] = L"#32770";
// The static control that carries a message box's text.
constexpr int kMessageTextId = 0xFFFF;

bool IsMessageBox(HWND window) {
    return GetDlgItem(window, kMessageTextId) != nullptr;
}

// The static control that carries a message box's icon.
constexpr int kMessageIconId = 0x440;
// How long a shown box may take to paint its icon.
constexpr Duration kIconPaintTimeout = std::chrono::seconds(5);

// `icon` drawn at `width` x `height` over `background`, as the icon control
// paints it, top row first.
std::optional<Picture> DrawnIcon(HICON icon, int width, int height, Rgb background) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::optional<Picture> drawn;
    if (dc != nullptr && bitmap != nullptr) {
        HGDIOBJ old = SelectObject(dc, bitmap);
        HBRUSH brush = CreateSolidBrush(RGB(background.red, background.green, background.blue));
        const RECT all{0, 0, width, height};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        if (DrawIconEx(dc, 0, 0, icon, width, height, 0, nullptr, DI_NORMAL)) {
            GdiFlush();
            const int stride = (width * 3 + 3) & ~3;
            Picture picture{width, height, {}};
            picture.bgr.reserve(static_cast<size_t>(width) * height * 3);
            const auto* rows = static_cast<const uint8_t*>(bits);
            for (int y = 0; y < height; ++y) {
                picture.bgr.insert(picture.bgr.end(), rows + y * stride,
                                   rows + y * stride + width * 3);
            }
            drawn = std::move(picture);
        }
        SelectObject(dc, old);
    }
    if (bitmap != nullptr) {
        DeleteObject(bitmap);
    }
    if (dc != nullptr) {
        DeleteDC(dc);
    }
    return drawn;
}

size_t DifferingPixels(const Picture& a, const Picture& b) {
    size_t differing = 0;
    for (size_t i = 0; i + 2 < a.bgr.size() && i + 2 < b.bgr.size(); i += 3) {
        if (a.bgr[i] != b.bgr[i] || a.bgr[i + 1] != b.bgr[i + 1] || a.bgr[i + 2] != b.bgr[i + 2]) {
            ++differing;
        }
    }
    return differing;
}

}  // namespace

HWND WaitForMessageBox(DWORD processId, const std::wstring& caption, Duration timeout) {
    return WaitForWindowOf(
        processId, {.title = caption, .className = kDialogClass, .controlId = kMessageTextId},
        timeout);
}

HWND FindAnyMessageBox(DWORD processId) {
    for (HWND window : TopLevelWindows(processId)) {
        if (IsShown(window) && ClassName(window) == kDialogClass && IsMessageBox(window)) {
            return window;
        }
    }
    return nullptr;
}

std::wstring MessageBoxText(HWND box) {
    return WindowText(GetDlgItem(box, kMessageTextId));
}

void PrintTo(MessageBoxIcon icon, std::ostream* out) {
    static constexpr const char* kNames[] = {"None",        "Exclamation", "Stop",
                                             "Information", "Question",    "Unrecognised"};
    *out << kNames[static_cast<int>(icon)];
}

namespace {

// One look at the icon control as the screen shows it now.
MessageBoxIcon IconShownBy(HWND box) {
    HWND control = GetDlgItem(box, kMessageIconId);
    if (control == nullptr || !IsShown(control) || SendMessageW(control, STM_GETICON, 0, 0) == 0) {
        return MessageBoxIcon::None;
    }
    RECT area{};
    GetWindowRect(control, &area);
    const std::optional<Picture> shown = CaptureScreenArea(area);
    // The box's own background, just left of the icon.
    const std::optional<Rgb> background = ScreenColourAt({area.left - 2, area.top});
    if (!shown || !background) {
        return MessageBoxIcon::Unrecognised;
    }
    const struct {
        const wchar_t* id;
        MessageBoxIcon icon;
    } candidates[] = {{IDI_EXCLAMATION, MessageBoxIcon::Exclamation},
                      {IDI_HAND, MessageBoxIcon::Stop},
                      {IDI_ASTERISK, MessageBoxIcon::Information},
                      {IDI_QUESTION, MessageBoxIcon::Question}};
    MessageBoxIcon best = MessageBoxIcon::Unrecognised;
    size_t fewest = std::numeric_limits<size_t>::max();
    for (const auto& candidate : candidates) {
        const std::optional<Picture> drawn =
            DrawnIcon(LoadIconW(nullptr, candidate.id), shown->width, shown->height, *background);
        if (drawn) {
            const size_t differing = DifferingPixels(*shown, *drawn);
            if (differing < fewest) {
                fewest = differing;
                best = candidate.icon;
            }
        }
    }
    // Drawn by the same system the same way, the right icon matches all but
    // a few pixels; anything further off is some other picture.
    const size_t pixels = static_cast<size_t>(shown->width) * shown->height;
    return fewest * 20 <= pixels ? best : MessageBoxIcon::Unrecognised;
}

}  // namespace

MessageBoxIcon MessageBoxIconOf(HWND box) {
    // A box is visible a moment before its icon is painted, and a busy machine
    // stretches that moment; and on a display without a window manager another
    // program's window (a first copy of the viewer, painting its live picture)
    // can stay stacked over a box that a second program just showed. So what
    // the screen shows is looked at again, with the box brought to the top of
    // the stack, until the icon is one we know.
    MessageBoxIcon icon = MessageBoxIcon::None;
    WaitFor(
        [&] {
            icon = IconShownBy(box);
            if (icon != MessageBoxIcon::Unrecognised)
                return true;
            SetWindowPos(box, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            return false;
        },
        kIconPaintTimeout);
    return icon;
}

bool AnswerMessageBox(HWND box, int buttonId, Duration timeout) {
    HWND button = GetDlgItem(box, buttonId);
    if (button == nullptr)
        return false;
    if (!PostMessageW(box, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                      reinterpret_cast<LPARAM>(button))) {
        return false;
    }
    return WaitFor([&] { return !IsWindow(box); }, timeout);
}

}  // namespace zvp::harness
