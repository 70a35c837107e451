// Reading whole frames at USB 2.0, and getting the camera back in step after
// a failed read.
#pragma once

#include <cstdint>

#include "app/live_pipeline_plan.h"

class LiveServices;

// Reads one frame into `buffer` (in two halves when it is larger than one
// transfer), running the recovery after a failed read; false when a recovery
// failed.
bool ReadWholeFrame(LiveServices& services, const zvp::FramePlan& plan, uint8_t* buffer);

// The frame read recovery: reopens the stream, makes the camera start a new
// frame and reads the failed part again (for the second half, the first half
// first). `failedResult` is what the failed read returned.
bool RecoverFrameRead(LiveServices& services, uint32_t resolutionCommand, uint8_t* buffer,
                      uint32_t readBytes, int part, int failedResult);
