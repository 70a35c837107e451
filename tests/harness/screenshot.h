// Screenshots of the virtual display, taken with GDI from inside Wine: the
// whole desktop or the part of it that one window covers.
#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>

#include "tests/harness/bitmap_file.h"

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

bool SaveDesktopScreenshot(const std::filesystem::path& path);
bool SaveWindowScreenshot(HWND window, const std::filesystem::path& path);

}  // namespace zvp::harness
