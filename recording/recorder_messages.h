// The recorder's failure messages, one per call that can fail. The texts are
// shown exactly as they stand, trailing blanks included.
#pragma once

#include "ui/coded_message.h"

// The calls of a recording, in the order they are made; each one that can
// fail has its own message (kStartConvert ends the recording silently).
enum class RecorderStep {
    kNone,
    kInitializeCom,
    kCreateConvert,
    kCreateSource,
    kCreateMediaType,
    kSetMajorType,
    kSetSubtype,
    kSetFormatType,
    kGetCompressors,
    kFindCompressor,
    kCompressorMissing,
    kSelectCompressor,
    kSetFormatData,
    kSetFixedSize,
    kSetSampleSize,
    kSetSourceType,
    kSetConvertSource,
    kSetTargetFile,
    kCreateDC,
    kCreateDibSection,
    kCreateFont,
    kStartConvert,
    kGetSampleBuffer,
    kSetSampleTime,
    kSetMediaTime,
    kSetSyncPoint,
    kSetSampleData,
    kDeliverSample,
    kDeliverEndOfStream,
    kStopConvert,
};

// The message for a failed step; null for kNone and kStartConvert, which end
// a recording without a message.
const zvp::ui::CodedMessage* RecorderMessage(RecorderStep step);
