// The texts painted on a live picture: the "Please Wait" and "Quick Saving"
// notices, the zoom or iris reading, the digits of the recall grid and the
// recall numbers. Which texts appear, in which colour and where is decided
// here from a snapshot of the application's state, so the choice can be
// checked without a device context; the Win32 renderer only writes the list.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "app/placement.h"

namespace zvp {

struct OverlayColour {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    bool operator==(const OverlayColour&) const = default;
};

inline constexpr OverlayColour kOverlayBlack{0, 0, 0};
inline constexpr OverlayColour kOverlayYellow{255, 255, 0};
inline constexpr OverlayColour kOverlayRed{255, 0, 0};

// What the overlays depend on, read once per picture.
struct OverlayState {
    uint8_t viewMode = kPlacementViewHalf;
    uint32_t screenWidth = 1280;
    Placement placement;
    bool liveRunning = true;
    bool stillShown = false;
    bool zoomShown = false;
    uint32_t zoomReply = 0;
    bool irisShown = false;
    uint32_t irisReply = 0;
    bool quickSaveBusy = false;
    uint32_t status2 = 0;
    bool resendMode = false;
};

// One text-out call: transparent background, the context's default font.
struct OverlayText {
    std::array<char, 40> text{};  // zero-terminated
    OverlayColour colour{};
    int32_t x = 0;
    int32_t y = 0;
};

// The texts in painting order (a shadow comes before the text it lies under).
class OverlayList {
public:
    static constexpr size_t kCapacity = 32;

    size_t size() const { return count_; }
    const OverlayText& operator[](size_t index) const { return texts_[index]; }
    const OverlayText* begin() const { return texts_.data(); }
    const OverlayText* end() const { return texts_.data() + count_; }

    // Adds a text; a text longer than the slot is cut, never overrun.
    void Add(const char* text, OverlayColour colour, int32_t x, int32_t y);

private:
    std::array<OverlayText, kCapacity> texts_{};
    size_t count_ = 0;
};

OverlayList BuildOverlays(const OverlayState& state);

// The literal notices, shared with the tests that look for them.
inline constexpr char kPleaseWaitText[] = "Please Wait! Now Processing...!";
inline constexpr char kQuickSavingText[] = "Quick Saving...!";

}  // namespace zvp
