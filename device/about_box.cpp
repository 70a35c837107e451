/*
 * Runs the About dialog. Create keeps the module handle that the later handlers read, then creates
 * the box. OnInit writes the build-time line from the module's link stamp, places the controls and
 * makes one brush per label from the skin bitmap, and OnCtlColor hands those brushes out when the
 * labels paint. The box is centred each time it is shown, can be dragged from anywhere on it and
 * is hidden by OK. Its brushes are freed when the window is destroyed.
 */
#include "device/about_box.h"

#include <windowsx.h>

#include <cstdint>
#include <string>

#include "device/build_time_text.h"
#include "resources/resource_ids.h"
#include "ui/label_brush.h"
#include "ui/pixel_rect.h"
#include "ui/skin_painter.h"
#include "ui/window_layout.h"
#include "ui/window_thread.h"

namespace {

constexpr int kWidth = 350;
constexpr int kHeight = 126;

// Index i here belongs to labelBrushes_[i] in both OnInit and OnCtlColor; the four entries match
// that array's size.
constexpr int kLabelIds[] = {IDC_ABOUT_ICON, IDC_ABOUT_TITLE, IDC_ABOUT_VERSION,
                             IDC_ABOUT_BUILD_TIME};

// The skin entry spans the whole box, the same 350 x 126 as kWidth and kHeight, which centring and
// dragging use.
constexpr zvp::ui::ControlPlacement kLayout[] = {
    {IDC_ABOUT_SKIN, {0, 0, 350, 126}},     {IDC_ABOUT_ICON, {14, 20, 32, 32}},
    {IDC_ABOUT_TITLE, {54, 16, 278, 16}},   {IDC_ABOUT_BUILD_TIME, {54, 48, 278, 16}},
    {IDC_ABOUT_VERSION, {54, 64, 278, 16}}, {IDC_ABOUT_OK, {270, 94, 60, 26}},
};

constexpr zvp::ui::SkinBitmaps kOkSkin{.normal = IDB_OK, .pressed = IDB_OK_PRESSED};

// Statics that are not labels (the skin itself) get the box's light grey.
constexpr COLORREF kPlainColour = RGB(0xEE, 0xEE, 0xEE);

// A loaded program's headers lie at the start of its image, and an image
// takes at least one whole page: this much can always be read there.
constexpr size_t kHeaderPage = 4096;

zvp::CivilTime LocalTimeOf(uint32_t secondsSince1970) {
    // A FILETIME counts 100-nanosecond steps from 1601.
    constexpr uint64_t kSeconds1601To1970 = 11644473600ULL;
    // The 32-bit seconds are widened before the sum, so the product cannot wrap: a stamp of 0
    // gives 116,444,736,000,000,000 ticks.
    const uint64_t ticks = (secondsSince1970 + kSeconds1601To1970) * 10000000ULL;
    const FILETIME file{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME utc{};
    SYSTEMTIME local{};
    ::FileTimeToSystemTime(&file, &utc);
    // When the local conversion fails, the time stays in UTC.
    if (!::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) {
        local = utc;
    }
    return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
}

// When `module` was linked, in the user's local time; only the label when the
// linker wrote no time.
std::string LinkTimeText(HINSTANCE module) {
    // A module handle is its image's load address, so the headers are read in place.
    const auto* image = reinterpret_cast<const uint8_t*>(module);
    const std::optional<uint32_t> stamp = zvp::LinkTimeStamp({image, kHeaderPage});
    return stamp ? zvp::BuildTimeText(LocalTimeOf(*stamp)) : std::string("Build Time: ");
}

}  // namespace

HWND AboutBox::Create(HINSTANCE module, HWND owner) {
    module_ = module;
    return CreateModeless(module, IDD_ABOUT, owner);
}

bool AboutBox::OnInit() {
    // With no stored module, the running program's own image is read.
    const std::string text =
        LinkTimeText(module_ != nullptr ? module_ : ::GetModuleHandleW(nullptr));
    ::SetDlgItemTextW(window(), IDC_ABOUT_BUILD_TIME,
                      std::wstring(text.begin(), text.end()).c_str());
    zvp::ui::PlaceControls(window(), kLayout, true);

    zvp::ui::ScopedBitmap skin(static_cast<HBITMAP>(
        ::LoadImageW(module_, MAKEINTRESOURCEW(IDB_ABOUT_SKIN), IMAGE_BITMAP, 0, 0, 0)));
    for (size_t i = 0; i < labelBrushes_.size(); ++i) {
        labelBrushes_[i].reset(zvp::ui::MakeLabelBrush(window(), kLabelIds[i], skin.get(), 0, 0));
    }
    plainBrush_.reset(::CreateSolidBrush(kPlainColour));
    return true;
}

HBRUSH AboutBox::OnCtlColor(HDC dc, HWND control) {
    ::SetBkMode(dc, TRANSPARENT);
    const int id = ::GetDlgCtrlID(control);
    for (size_t i = 0; i < labelBrushes_.size(); ++i) {
        // A label whose brush could not be made falls through to the plain grey brush, as every
        // other control does.
        if (kLabelIds[i] == id && labelBrushes_[i]) {
            return labelBrushes_[i].get();
        }
    }
    return plainBrush_.get();
}

void AboutBox::CentreOnScreen() {
    const int x = (::GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2;
    const int y = (::GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
    ::MoveWindow(window(), x, y, kWidth, kHeight, TRUE);
}

bool AboutBox::OnShowWindow(bool shown, LPARAM) {
    if (shown) {
        CentreOnScreen();
    }
    return false;
}

bool AboutBox::OnDrawItem(const DRAWITEMSTRUCT& item) {
    if (item.CtlID != IDC_ABOUT_OK) {
        return false;
    }
    zvp::ui::PaintSkinButton(module_, item, kOkSkin);
    return true;
}

bool AboutBox::OnLeftButtonDown(LPARAM position) {
    // The whole box is its drag handle.
    zvp::ui::DragByTopStrip(window(), position, kHeight);
    return true;
}

bool AboutBox::OnCommand(int controlId, int) {
    // OK only hides the box, so the box and its brushes stay ready for the next showing.
    if (controlId != IDC_ABOUT_OK) {
        return false;
    }
    zvp::ui::ShowWindowChecked(window(), SW_HIDE);
    return true;
}

void AboutBox::OnDestroy() {
    for (zvp::ui::ScopedBrush& brush : labelBrushes_) {
        brush.reset();
    }
    plainBrush_.reset();
}
