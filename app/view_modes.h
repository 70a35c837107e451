// The four views of the live picture. The low four bits of a view mode are the
// resolution code of the frame the camera is asked for.
#pragma once

#include <cstdint>

enum ViewMode : uint8_t {
    kViewFull = 1,     // 1280 × 1024, captioned window sized to the picture
    kViewHalf = 2,     // 640 × 512 in the skinned window
    kViewQuarter = 4,  // 320 × 256 in the skinned window
    kViewScreen = 17,  // 1280 × 1024, borderless window covering the screen
};
