// The strokes drawn on the picture with the pen. They are kept in document
// coordinates (fractions of the picture's width and height), so a drawing
// stays on the same place of the document when the view changes the
// picture's resolution. The user-interface thread adds to it while the
// painters, the recorder and the still workers read it, so every access is
// under the drawing's own lock and readers take a copy.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace zvp {

// The pen's colours, in the order of the colour menu; red is the default.
enum class PenColour : uint8_t { kRed = 0, kBlue, kGreen, kBlack, kYellow };
inline constexpr uint8_t kPenColourCount = 5;

struct PenRgb {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    bool operator==(const PenRgb&) const = default;
};
PenRgb RgbOf(PenColour colour);

// A point of a stroke: x and y in 1/65536 of the picture's width and height,
// from its top-left corner; values are kept within [0, 65535].
struct PenPoint {
    uint16_t x = 0;
    uint16_t y = 0;
    bool operator==(const PenPoint&) const = default;
};
inline constexpr uint32_t kPenUnits = 65536;

// The document point under picture pixel (x, y) of a picture of the given
// size (the centre of the pixel); coordinates outside the picture are
// clamped to its edge.
PenPoint PenPointOfPixel(int32_t x, int32_t y, uint32_t width, uint32_t height);

struct PenStroke {
    PenColour colour = PenColour::kRed;
    std::vector<PenPoint> points;
};

class PenDrawing {
public:
    // Starts a new stroke at `at`; a single point is drawn as a dot.
    void BeginStroke(PenColour colour, PenPoint at);
    // Adds a point to the newest stroke (nothing when there is none).
    void ExtendStroke(PenPoint to);
    void Clear();

    bool Empty() const;
    // A copy of the strokes, for drawing them without holding the lock.
    std::vector<PenStroke> Snapshot() const;
    // Changes with every edit, so a reader can tell whether its copy is old.
    uint32_t Version() const;

private:
    mutable std::mutex lock_;
    std::vector<PenStroke> strokes_;
    uint32_t version_ = 0;
};

}  // namespace zvp
