// Screenshots of the virtual display, taken with GDI from inside Wine: the
// whole desktop or the part of it that one window covers.
#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>

#include "tools/harness/bitmap_file.h"
#include "tools/harness/wait.h"

namespace zvp::harness {

// What the screen shows inside `area` (screen coordinates), clipped to the
// screen; nothing when the clipped area is empty or GDI fails.
std::optional<Picture> CaptureScreenArea(RECT area);
std::optional<Picture> CaptureDesktop();
// The screen under a window's rectangle: what the user sees of it, so a
// window covered by another shows the other.
std::optional<Picture> CaptureWindow(HWND window);

// The colour of one screen pixel; scenarios poll it with WaitFor until a
// window has painted what they expect.
std::optional<Rgb> ScreenColourAt(POINT screen);

// Where a rectangle of a window's client area (the live picture at (45, 46)
// in the main window, say) lies on the screen.
RECT ScreenRectOfClientArea(HWND window, RECT client);

// Watches a screen area from the moment it is made: whether what it shows
// changes (live video runs, a button repaints) or holds still (a frozen
// picture). Made before the action, so a quick change is not missed.
class ScreenWatch {
public:
    explicit ScreenWatch(RECT area);

    // True once the area differs from what it showed when the watch was made.
    bool WaitForChange(Duration timeout = kDefaultTimeout) const;
    // True if the area still shows the same after `period`, looking
    // throughout; false at the first difference.
    bool StaysUnchanged(Duration period) const;

private:
    bool Differs() const;

    RECT area_;
    std::optional<Picture> before_;
};

bool SaveDesktopScreenshot(const std::filesystem::path& path);
bool SaveWindowScreenshot(HWND window, const std::filesystem::path& path);

}  // namespace zvp::harness
