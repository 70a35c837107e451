// The conversion of one strip of the USB 1.1 pipeline, shared by the strip
// painters and by reader B's recovery, which places strip 0 itself.
#pragma once

#include <windows.h>

#include <cstdint>

#include "app/live_pipeline_plan.h"
#include "imaging/dip_convert.h"

class ViewerApp;
struct LiveRun;

// The turn of strip `stripNumber`: strip 0 takes it from the toggles for the
// whole frame, the others keep the frame's.
zvp::Orientation FrameOrientation(const ViewerApp& app, LiveRun& run, uint32_t stripNumber);

// Converts the strip through the image-processing mode (no histogram, never
// a filter pass) into `converted`; mirrored, its rows run right to left.
void ConvertStrip(const ViewerApp& app, const zvp::StripPlan& plan, const BYTE* strip,
                  BYTE* converted, zvp::Orientation orientation);

// Places a converted strip in `picture` as strip `stripNumber`; flipped, the
// strips fill the picture from the bottom up.
void PlaceConvertedStrip(const zvp::StripPlan& plan, const BYTE* converted, uint32_t stripNumber,
                         BYTE* picture, zvp::Orientation orientation);
