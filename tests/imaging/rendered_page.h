// A print job rendered the way paper would show it: the PostScript that the
// test printer wrote is rasterised by Ghostscript, a Linux program started
// from under Wine, and the test looks for its picture on the white page.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zvp {

// One pixel as a PPM file holds it.
struct Rgb {
    uint8_t red, green, blue;
};
static_assert(sizeof(Rgb) == 3);

struct RenderedPage {
    int width = 0;  // pixels
    int height = 0;
    std::vector<Rgb> pixels;  // rows top first

    const Rgb& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // The page turned a quarter to the right: what was the left edge is the top.
    RenderedPage TurnedRight() const;
};

// Renders the last page of `postscript` at `dpi` pixels per inch; false with
// the reason in `error` (no Ghostscript, not under Wine, a job it rejects).
bool RenderPostScript(const std::filesystem::path& postscript, int dpi, RenderedPage& page,
                      std::string& error);

// The smallest rectangle holding every pixel `matches` accepts; right and
// bottom are one past the last pixel. Empty (all zero) when none matches.
struct PixelBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
};
PixelBox BoxOf(const RenderedPage& page, const std::function<bool(const Rgb&)>& matches);

}  // namespace zvp
