/*
 * Turns a view mode into the numbers the live threads read and paint by. Views 1 and 17 share the
 * full-size plan, and any mode other than 1, 2, 4 or 17 has no plan. Frame sizes count two camera
 * bytes per pixel, and the converted picture three bytes per pixel.
 */
#include "app/live_pipeline_plan.h"

namespace zvp {
namespace {

constexpr uint8_t kViewFull = 1;
constexpr uint8_t kViewHalf = 2;
constexpr uint8_t kViewQuarter = 4;
constexpr uint8_t kViewScreen = 17;

constexpr uint32_t kFullStripBytes = 81920;     // 32 rows of 1280 pixels
constexpr uint32_t kQuarterStripBytes = 40960;  // 64 rows of 320 pixels

FramePlan MakeFramePlan(uint32_t command, uint32_t width, uint32_t height) {
    FramePlan plan;
    plan.resolutionCommand = command;
    plan.frameBytes = width * height * 2;
    // Example: 640 x 512 gives 655360 frame bytes, which is not above kLargestFrameRead, so one
    // read of 655360; 320 x 256 gives 163840 in one read.
    plan.reads = plan.frameBytes > kLargestFrameRead ? 2 : 1;
    plan.readBytes = plan.frameBytes / plan.reads;
    plan.picture = {width, height};
    plan.pictureBytes = width * height * 3;
    return plan;
}

StripPlan MakeStripPlan(uint32_t command, uint32_t stripBytes, PictureSize2D decoded,
                        PictureSize2D drawn) {
    StripPlan plan;
    plan.resolutionCommand = command;
    plan.stripBytes = stripBytes;
    // Example: full at 81920 bytes per strip gives 1280 * 1024 * 2 / 81920 = 32 strips; half gives
    // 8; quarter at 40960 gives 4.
    plan.stripsPerFrame = decoded.width * decoded.height * 2 / stripBytes;
    plan.decoded = decoded;
    plan.drawn = drawn;
    // Each pixel is two camera bytes and three converted bytes, so 81920 becomes 122880.
    plan.convertedStripBytes = stripBytes / 2 * 3;
    return plan;
}

}  // namespace

std::optional<FramePlan> PlanFrames(uint8_t viewMode) {
    switch (viewMode) {
        case kViewFull:
        case kViewScreen:
            return MakeFramePlan(kResolutionCommandFull, 1280, 1024);
        case kViewHalf:
            return MakeFramePlan(kResolutionCommandHalf, 640, 512);
        case kViewQuarter:
            return MakeFramePlan(kResolutionCommandQuarter, 320, 256);
        default:
            return std::nullopt;
    }
}

std::optional<StripPlan> PlanStrips(uint8_t viewMode, bool fullInEffect) {
    const PictureSize2D full{1280, 1024};
    switch (viewMode) {
        case kViewFull:
        case kViewScreen:
            return MakeStripPlan(kResolutionCommandFull, kFullStripBytes, full, full);
        case kViewHalf:
            // With full in effect the camera is given the full-size command and sends full strips;
            // only the drawn size shrinks.
            if (fullInEffect) {
                return MakeStripPlan(kResolutionCommandFull, kFullStripBytes, full, {640, 512});
            }
            return MakeStripPlan(kResolutionCommandHalf, kFullStripBytes, {640, 512}, {640, 512});
        case kViewQuarter:
            if (fullInEffect) {
                return MakeStripPlan(kResolutionCommandFull, kFullStripBytes, full, {320, 256});
            }
            return MakeStripPlan(kResolutionCommandQuarter, kQuarterStripBytes, {320, 256},
                                 {320, 256});
        default:
            return std::nullopt;
    }
}

}  // namespace zvp
