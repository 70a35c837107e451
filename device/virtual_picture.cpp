/*
 * Renders synthetic frames in packed 4:2:2 form, written as Cr, Y, Cb, Y for each pair of pixels.
 * Three fixed 1280x1024 YCbCr pages (a document on a desk, colour bars and a checkerboard) are
 * built once as function statics, along with blurred copies of the document for defocus. Each view
 * of a FrameScene is resampled from its page with zoom and quarter-turn rotation, then mapped
 * through per-view tables for iris, lamp, colour gains and negative. ForEachView places the views
 * by layout. RenderFrame draws the page and then the moving marker over it, and SamePage compares
 * every field the page depends on but not the marker's phase.
 */
#include "device/virtual_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace zvp {
namespace {

constexpr int kPageWidth = 1280;
constexpr int kPageHeight = 1024;
// Sample coordinates are 16.16 fixed point.
constexpr int kFixedShift = 16;

struct Ycc {
    uint8_t y, cb, cr;
};

// Full-range BT.601, the inverse of what the viewer's converter applies.
Ycc FromRgb(int r, int g, int b) {
    const double y = 0.299 * r + 0.587 * g + 0.114 * b;
    const double cb = 128 - 0.168736 * r - 0.331264 * g + 0.5 * b;
    const double cr = 128 + 0.5 * r - 0.418688 * g - 0.081312 * b;
    auto clamp = [](double v) {
        return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    };
    return {clamp(y), clamp(cb), clamp(cr)};
}

// One full-resolution 4:4:4 plane set that every frame is resampled from.
struct Plane {
    std::vector<uint8_t> y, cb, cr;
    // Each plane holds 1280*1024 = 1,310,720 samples.
    Plane()
        : y(kPageWidth * kPageHeight), cb(kPageWidth * kPageHeight), cr(kPageWidth * kPageHeight) {}

    // Fills the half-open rectangle [x0,x1) x [y0,y1), clipped to the page.
    void Fill(int x0, int y0, int x1, int y1, Ycc c) {
        x0 = std::clamp(x0, 0, kPageWidth);
        x1 = std::clamp(x1, 0, kPageWidth);
        y0 = std::clamp(y0, 0, kPageHeight);
        y1 = std::clamp(y1, 0, kPageHeight);
        for (int row = y0; row < y1; ++row) {
            const size_t at = static_cast<size_t>(row) * kPageWidth;
            std::fill(y.begin() + at + x0, y.begin() + at + x1, c.y);
            std::fill(cb.begin() + at + x0, cb.begin() + at + x1, c.cb);
            std::fill(cr.begin() + at + x0, cr.begin() + at + x1, c.cr);
        }
    }
};

// A small deterministic generator so the page's "words" are the same on every run.
struct WordLengths {
    uint32_t state = 0x2545F491u;
    int Next(int lowest, int highest) {
        // A linear congruential step. Next returns a value from lowest to highest inclusive, taken
        // from bits 8 and up; for example, Next(18,92) picks one of 75 widths.
        state = state * 1664525u + 1013904223u;
        return lowest +
               static_cast<int>((state >> 8) % static_cast<uint32_t>(highest - lowest + 1));
    }
};

constexpr int kPageLeft = 140, kPageTop = 40, kPageRight = 1140, kPageBottom = 984;
constexpr int kMarkerTop = 900, kMarkerSize = 50, kMarkerPeriodMs = 4000;

Plane MakeDocument() {
    Plane page;
    // Later fills paint over earlier ones: the desk, then a shadow offset 8 px down and right,
    // then the paper.
    page.Fill(0, 0, kPageWidth, kPageHeight, FromRgb(92, 70, 52));  // the desk
    page.Fill(kPageLeft + 8, kPageTop + 8, kPageRight + 8, kPageBottom + 8, FromRgb(40, 30, 24));
    page.Fill(kPageLeft, kPageTop, kPageRight, kPageBottom, FromRgb(246, 244, 238));
    const Ycc ink = FromRgb(28, 28, 36);
    page.Fill(200, 80, 760, 128, ink);                    // title
    page.Fill(200, 140, 520, 150, FromRgb(40, 60, 150));  // subtitle rule
    WordLengths words;
    for (int line = 0; line < 17; ++line) {
        const int top = 180 + line * 27;
        const int right = (line % 6 == 5) ? 700 : 1080;  // paragraphs end short
        for (int x = (line % 6 == 0) ? 240 : 200; x < right;) {
            const int width = words.Next(18, 92);
            page.Fill(x, top, std::min(x + width, right), top + 13, ink);
            x += width + 12;
        }
    }
    static constexpr int kChart[12][3] = {
        {220, 40, 40},   {40, 180, 60},  {40, 70, 210},   {40, 200, 210},
        {210, 50, 200},  {235, 220, 40}, {250, 250, 250}, {190, 190, 190},
        {128, 128, 128}, {70, 70, 70},   {20, 20, 20},    {230, 150, 110},
    };
    for (int patch = 0; patch < 12; ++patch) {
        // Two rows of six 130x96 patches on a 146 px pitch.
        const int x = 200 + (patch % 6) * 146;
        const int y = 660 + (patch / 6) * 110;
        page.Fill(x, y, x + 130, y + 96,
                  FromRgb(kChart[patch][0], kChart[patch][1], kChart[patch][2]));
    }
    return page;
}

// What the camera shows from an external input: colour bars over a grey ramp.
Plane MakeColourBars() {
    Plane page;
    static constexpr int kBars[8][3] = {{191, 191, 191}, {191, 191, 0}, {0, 191, 191}, {0, 191, 0},
                                        {191, 0, 191},   {191, 0, 0},   {0, 0, 191},   {0, 0, 0}};
    for (int bar = 0; bar < 8; ++bar) {
        // Eight bars 160 px wide span the full 1280 px over the top 680 rows. Below them, sixteen
        // 80 px steps rise by 17 from 0 to 255.
        page.Fill(bar * 160, 0, bar * 160 + 160, 680,
                  FromRgb(kBars[bar][0], kBars[bar][1], kBars[bar][2]));
    }
    for (int step = 0; step < 16; ++step) {
        const int level = step * 17;
        page.Fill(step * 80, 680, step * 80 + 80, kPageHeight, FromRgb(level, level, level));
    }
    return page;
}

// The second external input: a checkerboard, distinct at a glance from the bars.
Plane MakeCheckerboard() {
    Plane page;
    // Twenty columns by sixteen rows of 64 px squares exactly cover 1280x1024.
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 20; ++column) {
            const bool light = ((row + column) & 1) == 0;
            page.Fill(column * 64, row * 64, column * 64 + 64, row * 64 + 64,
                      light ? FromRgb(220, 220, 200) : FromRgb(30, 60, 90));
        }
    }
    return page;
}

// A separable box blur, run once per blur level: a defocused lens costs no
// more per frame than a sharp one.
void BoxBlur(std::vector<uint8_t>& plane, int radius) {
    // A horizontal pass into `pass`, then a vertical pass back into `plane`. Edge samples are
    // repeated, and the division truncates. Example: radius 4 averages a 9x9 window.
    std::vector<uint8_t> pass(plane.size());
    const int window = 2 * radius + 1;
    for (int row = 0; row < kPageHeight; ++row) {
        const uint8_t* in = plane.data() + static_cast<size_t>(row) * kPageWidth;
        uint8_t* out = pass.data() + static_cast<size_t>(row) * kPageWidth;
        for (int x = 0; x < kPageWidth; ++x) {
            int sum = 0;
            for (int k = -radius; k <= radius; ++k) {
                sum += in[std::clamp(x + k, 0, kPageWidth - 1)];
            }
            out[x] = static_cast<uint8_t>(sum / window);
        }
    }
    for (int row = 0; row < kPageHeight; ++row) {
        uint8_t* out = plane.data() + static_cast<size_t>(row) * kPageWidth;
        for (int x = 0; x < kPageWidth; ++x) {
            int sum = 0;
            for (int k = -radius; k <= radius; ++k) {
                sum +=
                    pass[static_cast<size_t>(std::clamp(row + k, 0, kPageHeight - 1)) * kPageWidth +
                         x];
            }
            out[x] = static_cast<uint8_t>(sum / window);
        }
    }
}

Plane Blurred(Plane plane, int radius) {
    BoxBlur(plane.y, radius);
    BoxBlur(plane.cb, radius);
    BoxBlur(plane.cr, radius);
    return plane;
}

// Each static is built on its first use. Blur applies only to the internal document: blur 1 uses
// radius 1 and any higher level radius 4, while the external inputs ignore it.
const Plane& SourcePlane(PictureSource source, uint8_t blur) {
    static const Plane document = MakeDocument();
    switch (source) {
        case PictureSource::External1: {
            static const Plane bars = MakeColourBars();
            return bars;
        }
        case PictureSource::External2: {
            static const Plane checkerboard = MakeCheckerboard();
            return checkerboard;
        }
        case PictureSource::Internal:
            break;
    }
    if (blur == 1) {
        static const Plane soft = Blurred(document, 1);
        return soft;
    }
    if (blur >= 2) {
        static const Plane blurred = Blurred(document, 4);
        return blurred;
    }
    return document;
}

// The processing after the lens, as three tables applied to every sample.
struct Tables {
    std::array<uint8_t, 256> y, cb, cr;
};

uint8_t Clamp8(int v) {
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

Tables MakeTables(const CameraView& view) {
    // The iris opens from 0.4x to 1.6x light; the upper lamp adds light, the
    // lower one (a light box under the page) lowers the contrast of the top side.
    const double irisGain = 0.4 + 1.2 * static_cast<double>(view.iris) / kIrisMax;
    double gain = irisGain;
    int offset = 0;
    if (view.lamp == LampState::Upper) {
        gain *= 1.15;
        offset = 12;
    } else if (view.lamp == LampState::Lower) {
        // Example: with irisGain 1.0 and the lower lamp, input 0 maps to 40 and input 255 maps to
        // lround(178.5)+40 = 219.
        gain *= 0.7;
        offset = 40;
    }
    Tables tables;
    for (int i = 0; i < 256; ++i) {
        int y = Clamp8(static_cast<int>(std::lround(i * gain)) + offset);
        int cb = Clamp8(i + view.blueGain);
        int cr = Clamp8(i + view.redGain);
        if (view.negative) {
            y = 255 - y;
            // Chroma is mirrored about 128, so 129 becomes 127. A chroma of 0 becomes 256, which
            // clamps to 255.
            cb = Clamp8(256 - cb);
            cr = Clamp8(256 - cr);
        }
        tables.y[i] = static_cast<uint8_t>(y);
        tables.cb[i] = static_cast<uint8_t>(cb);
        tables.cr[i] = static_cast<uint8_t>(cr);
    }
    return tables;
}

struct Region {
    int x, y, width, height;
};

// Quarter-turn rotations as the matrix from output offsets to page offsets.
constexpr int kTurn[4][4] = {{1, 0, 0, 1}, {0, 1, -1, 0}, {-1, 0, 0, -1}, {0, -1, 1, 0}};

void FillRegion(uint8_t* frame, int frameWidth, const Region& region, Ycc c) {
    for (int row = region.y; row < region.y + region.height; ++row) {
        uint8_t* out = frame + (static_cast<size_t>(row) * frameWidth + region.x) * 2;
        // Writes one colour pair per two output pixels.
        for (int x = 0; x < region.width; x += 2, out += 4) {
            out[0] = c.cr;
            out[1] = c.y;
            out[2] = c.cb;
            out[3] = c.y;
        }
    }
}

// Resamples one view into a region of the frame. `pageScale` is page pixels per
// output pixel before the zoom; the region is centred on the page's centre.
void RenderViewPage(const CameraView& view, uint8_t* frame, int frameWidth, const Region& region,
                    double pageScale) {
    if (!view.valid) {
        FillRegion(frame, frameWidth, region, {16, 128, 128});
        return;
    }
    const Plane& plane = SourcePlane(view.source, view.blur);
    const Tables tables = MakeTables(view);
    const Ycc outside{16, 128, 128};
    // Page pixels per output pixel after zoom. Example: pageScale 1 at magnification 5 gives 0.2.
    const double scale = pageScale / ZoomMagnification(view.zoom);
    // In 16.16 form, a scale of 0.5 becomes a step of 32768.
    const int32_t step = static_cast<int32_t>(std::lround(scale * (1 << kFixedShift)));
    const int* turn = kTurn[view.quarterTurns & 3];
    const double centreX = region.x + region.width / 2.0;
    const double centreY = region.y + region.height / 2.0;
    // Along an output row only dx changes, so u and v advance by the rotation's first column times
    // step for each pixel.
    const int32_t stepU = step * turn[0];
    const int32_t stepV = step * turn[2];

    for (int row = region.y; row < region.y + region.height; ++row) {
        // Offsets are measured from pixel centres to the region's centre. The page position is the
        // page centre plus the rotated offset times scale. Example: with one quarter turn, u = 640
        // + scale*dy and v = 512 - scale*dx.
        const double dx = region.x + 0.5 - centreX;
        const double dy = row + 0.5 - centreY;
        int32_t u = static_cast<int32_t>(std::lround(
            (kPageWidth / 2.0 + scale * (turn[0] * dx + turn[1] * dy)) * (1 << kFixedShift)));
        int32_t v = static_cast<int32_t>(std::lround(
            (kPageHeight / 2.0 + scale * (turn[2] * dx + turn[3] * dy)) * (1 << kFixedShift)));
        uint8_t* out = frame + (static_cast<size_t>(row) * frameWidth + region.x) * 2;
        for (int x = 0; x < region.width; x += 2, out += 4) {
            // A negative coordinate becomes a huge unsigned value, so the single < test rejects
            // off-page samples on both sides.
            uint32_t pu = static_cast<uint32_t>(u >> kFixedShift);
            uint32_t pv = static_cast<uint32_t>(v >> kFixedShift);
            Ycc left = outside;
            if (pu < static_cast<uint32_t>(kPageWidth) && pv < static_cast<uint32_t>(kPageHeight)) {
                const size_t at = pv * kPageWidth + pu;
                left = {plane.y[at], plane.cb[at], plane.cr[at]};
            }
            u += stepU;
            v += stepV;
            pu = static_cast<uint32_t>(u >> kFixedShift);
            pv = static_cast<uint32_t>(v >> kFixedShift);
            // The right pixel contributes luma only. The pair's chroma comes from the left sample.
            uint8_t right = outside.y;
            if (pu < static_cast<uint32_t>(kPageWidth) && pv < static_cast<uint32_t>(kPageHeight)) {
                right = plane.y[pv * kPageWidth + pu];
            }
            u += stepU;
            v += stepV;
            out[0] = tables.cr[left.cr];
            out[1] = tables.y[left.y];
            out[2] = tables.cb[left.cb];
            out[3] = tables.y[right];
        }
    }
}

// The moving marker of a view of the page, over what RenderViewPage drew.
void RenderViewMarker(const CameraView& view, uint8_t* frame, int frameWidth, const Region& region,
                      double pageScale) {
    // Only a valid view of the internal document gets the marker.
    if (!view.valid || view.source != PictureSource::Internal) {
        return;
    }
    const Tables tables = MakeTables(view);
    const double scale = pageScale / ZoomMagnification(view.zoom);
    const int* turn = kTurn[view.quarterTurns & 3];
    const double centreX = region.x + region.width / 2.0;
    const double centreY = region.y + region.height / 2.0;
    // The moving marker: a red square sliding back and forth along the page's
    // foot, so a live picture visibly lives. Drawn in output space by mapping its
    // page position back through the rotation (whose inverse is its transpose).
    const uint32_t phase = view.phaseMs % (2 * kMarkerPeriodMs);
    // Triangle wave over 8000 ms: travel goes 0 to 1 over the first 4000 ms and back to 0 over the
    // next. Example: phaseMs 6000 gives travel 0.5.
    const double travel = (phase < kMarkerPeriodMs ? phase : 2 * kMarkerPeriodMs - phase) /
                          static_cast<double>(kMarkerPeriodMs);
    // Offsets of the marker's centre from the page centre. markU runs from -435 at travel 0 to
    // +435 at travel 1, and markV is fixed at 413.
    const double markU = kPageLeft + 40 + travel * (kPageRight - kPageLeft - 80 - kMarkerSize) +
                         kMarkerSize / 2.0 - kPageWidth / 2.0;
    const double markV = kMarkerTop + kMarkerSize / 2.0 - kPageHeight / 2.0;
    // The transpose maps the page offset back to an output offset, and dividing by scale converts
    // page pixels to output pixels.
    const double outX = centreX + (turn[0] * markU + turn[2] * markV) / scale;
    const double outY = centreY + (turn[1] * markU + turn[3] * markV) / scale;
    const double half = kMarkerSize / 2.0 / scale;
    // The left edge is rounded down to an even column so that writes stay aligned to pixel pairs.
    // Every edge is clipped to the region.
    const int left = std::max(region.x, static_cast<int>(outX - half)) & ~1;
    const int right = std::min(region.x + region.width, static_cast<int>(outX + half));
    const int top = std::max(region.y, static_cast<int>(outY - half));
    const int bottom = std::min(region.y + region.height, static_cast<int>(outY + half));
    const Ycc red = FromRgb(225, 30, 30);
    // Passing the marker through the view's tables makes it follow iris, lamp, gains and negative
    // like the page.
    const Ycc mark{tables.y[red.y], tables.cb[red.cb], tables.cr[red.cr]};
    for (int row = top; row < bottom; ++row) {
        uint8_t* out = frame + (static_cast<size_t>(row) * frameWidth) * 2;
        // Only whole pairs are written, so an odd right edge drops its last column.
        for (int x = std::max(left, region.x); x + 1 < right; x += 2) {
            uint8_t* pair = out + static_cast<size_t>(x) * 2;
            pair[0] = mark.cr;
            pair[1] = mark.y;
            pair[2] = mark.cb;
            pair[3] = mark.y;
        }
    }
}

}  // namespace

// Magnification rises linearly from 1 to 5 across the optical range, then from 5 to 10 across the
// rest. Positions past kZoomMax count as kZoomMax. Example: halfway through the optical range
// gives 3.
double ZoomMagnification(uint16_t zoom) {
    const double position = std::min<double>(zoom, kZoomMax);
    if (position <= kZoomOpticalMax) {
        return 1.0 + 4.0 * position / kZoomOpticalMax;
    }
    return 5.0 * (1.0 + (position - kZoomOpticalMax) / (kZoomMax - kZoomOpticalMax));
}

namespace {

using ViewRenderer = void (*)(const CameraView&, uint8_t*, int, const Region&, double);

// Runs `render` for each view of the scene in its region of the frame.
void ForEachView(const FrameScene& scene, PictureSize size, uint8_t* frame, ViewRenderer render) {
    const CameraFrameGeometry geometry = GeometryOf(size);
    const int width = static_cast<int>(geometry.width);
    const int height = static_cast<int>(geometry.height);
    // At magnification 1, a Single view maps the page's full 1280 px width across the frame.
    const double pageScale = static_cast<double>(kPageWidth) / width;
    switch (scene.layout) {
        case FrameLayout::Single:
            render(scene.views[0], frame, width, {0, 0, width, height}, pageScale);
            return;
        case FrameLayout::Split:
            // Each half keeps the full-frame pageScale, so each half shows the middle 640 px of
            // the page, cropped rather than squeezed.
            render(scene.views[0], frame, width, {0, 0, width / 2, height}, pageScale);
            render(scene.views[1], frame, width, {width / 2, 0, width / 2, height}, pageScale);
            return;
        case FrameLayout::Grid9: {
            // Cells are numbered as the viewer's grid digits: 1-3 across the top,
            // 4 and 5 either side of the live centre, 6-8 across the bottom.
            static constexpr int kCellOfView[9][2] = {{1, 1}, {0, 0}, {1, 0}, {2, 0}, {0, 1},
                                                      {2, 1}, {0, 2}, {1, 2}, {2, 2}};
            for (int view = 0; view < 9; ++view) {
                // View 0 goes in the centre cell, and views 1 to 8 fill the cells around it.
                const int column = kCellOfView[view][0];
                const int row = kCellOfView[view][1];
                // Column edges are rounded down to even so cells start on pixel pairs, and the
                // last column runs to the frame's edge. Tripling pageScale fits the whole page
                // width into each cell.
                const int x0 = (column * width / 3) & ~1;
                const int x1 = column == 2 ? width : ((column + 1) * width / 3) & ~1;
                const int y0 = row * height / 3;
                const int y1 = (row + 1) * height / 3;
                render(scene.views[view], frame, width, {x0, y0, x1 - x0, y1 - y0}, pageScale * 3);
            }
            return;
        }
    }
}

// Compares the fields the page drawing depends on. The marker's phase is not among them.
bool SameLook(const CameraView& a, const CameraView& b) {
    return a.source == b.source && a.zoom == b.zoom && a.iris == b.iris &&
           a.quarterTurns == b.quarterTurns && a.negative == b.negative && a.lamp == b.lamp &&
           a.redGain == b.redGain && a.blueGain == b.blueGain && a.blur == b.blur &&
           a.valid == b.valid;
}

}  // namespace

// Markers must follow the page, since they are drawn over it.
void RenderFrame(const FrameScene& scene, PictureSize size, uint8_t* frame) {
    RenderPage(scene, size, frame);
    RenderMarkers(scene, size, frame);
}

void RenderPage(const FrameScene& scene, PictureSize size, uint8_t* frame) {
    ForEachView(scene, size, frame, RenderViewPage);
}

void RenderMarkers(const FrameScene& scene, PictureSize size, uint8_t* frame) {
    ForEachView(scene, size, frame, RenderViewMarker);
}

bool SamePage(const FrameScene& a, const FrameScene& b) {
    if (a.layout != b.layout) {
        return false;
    }
    // All nine views are compared in every layout, so a change in a view the layout does not show
    // still counts as a different page.
    for (int view = 0; view < 9; ++view) {
        if (!SameLook(a.views[view], b.views[view])) {
            return false;
        }
    }
    return true;
}

}  // namespace zvp
