/*
 * Converts and places one strip of a frame in three steps that callers run in order.
 * FrameOrientation fixes the frame's turn, ConvertStrip decodes and mirrors the strip, and
 * PlaceConvertedStrip writes it into the picture at its strip index.
 */
#include "app/strip_conversion.h"

#include "app/live_pipeline.h"
#include "app/picture_orientation.h"
#include "app/viewer_app.h"
#include "imaging/frame_convert.h"

zvp::Orientation FrameOrientation(const ViewerApp& app, LiveRun& run, uint32_t stripNumber) {
    // Only strip 0 reads the toggles, so a turn made partway through a frame waits for the next
    // one; later strips reuse the values stored in run.
    if (stripNumber == 0) {
        const zvp::Orientation asked = PictureOrientation(app);
        run.frameMirrored = asked.mirror;
        run.frameFlipped = asked.flip;
    }
    return {run.frameMirrored.load(), run.frameFlipped.load()};
}

void ConvertStrip(const ViewerApp& app, const zvp::StripPlan& plan, const BYTE* strip,
                  BYTE* converted, zvp::Orientation orientation) {
    zvp::ConvertFrame(converted, strip, plan.stripBytes, nullptr, 0, app.dipMode,
                      zvp::RowOrder::kStream,
                      zvp::RowMirror{orientation.mirror, static_cast<int>(plan.decoded.width)});
}

void PlaceConvertedStrip(const zvp::StripPlan& plan, const BYTE* converted, uint32_t stripNumber,
                         BYTE* picture, zvp::Orientation orientation) {
    zvp::PlaceStrip(picture, static_cast<int>(plan.decoded.width),
                    static_cast<int>(plan.decoded.height), converted, static_cast<int>(stripNumber),
                    plan.convertedStripBytes, orientation.flip);
}
