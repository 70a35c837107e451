/*
 * Implements the pure protocol helpers: reply bytes to words and back, sorting zoom and iris
 * replies into readings, building each toggling command from the last stored status words, and
 * mapping resolution codes to picture sizes and picture sizes to frame geometry.
 */
#include "device/camera_commands.h"

namespace zvp {

// Bytes {0x61, 0x80, 0x00, 0x12} assemble to 0x61800012; StoreReply splits a word back into the
// same order.
uint32_t AssembleReply(const uint8_t reply[kReplySize]) {
    return (static_cast<uint32_t>(reply[0]) << 24) | (static_cast<uint32_t>(reply[1]) << 16) |
           (static_cast<uint32_t>(reply[2]) << 8) | static_cast<uint32_t>(reply[3]);
}

void StoreReply(uint32_t word, uint8_t reply[kReplySize]) {
    reply[0] = static_cast<uint8_t>(word >> 24);
    reply[1] = static_cast<uint8_t>(word >> 16);
    reply[2] = static_cast<uint8_t>(word >> 8);
    reply[3] = static_cast<uint8_t>(word);
}

ZoomReading ClassifyZoomReply(uint32_t reply) {
    const uint16_t position = ReplyData(reply);
    if (position == kZoomNotReading) {
        return ZoomReading::NotReading;
    }
    // A reply below 0x69800000 with a nonzero position does not count as a reading, while position
    // 0 is accepted either way; 0x69800683 holds 1667, the optical maximum, and 0x69800684 already
    // reads as digital.
    if (reply < kZoomReplyFloor && position != 0) {
        return ZoomReading::NotReading;
    }
    return position <= kZoomOpticalMax ? ZoomReading::Optical : ZoomReading::Digital;
}

bool IsIrisReading(uint32_t reply) {
    const uint16_t position = ReplyData(reply);
    return position != kIrisNotReading1 && position != kIrisNotReading2;
}

uint32_t NegativeCommand(uint32_t status1) {
    // A set bit sends kParamGo (5) and a clear one sends kParamBack (0xA).
    return CommandWord(CameraFunction::Negative,
                       (status1 & status1::kNegative) ? kParamGo : kParamBack);
}

uint32_t OutputFormatCommand(uint32_t status1) {
    return CommandWord(CameraFunction::OutputFormat, (status1 & status1::kXga) ? 5 : 8);
}

uint32_t ApertureCommand(uint32_t status1) {
    return CommandWord(CameraFunction::Aperture,
                       (status1 & status1::kApertureOff) ? kParamGo : kParamBack);
}

uint32_t RefreshRateCommand(uint32_t status1) {
    return CommandWord(CameraFunction::RefreshRate,
                       (status1 & status1::kRefresh75) ? kParamGo : kParamBack);
}

uint32_t RotationCommand(uint32_t status2) {
    // Indexed by the quarter-turn count in bits 12-13, so a count of 2 sends 0xD; the mask keeps
    // the index within the table.
    static constexpr uint16_t kNextTurn[4] = {8, 0xA, 0xD, 5};
    return CommandWord(CameraFunction::Rotation,
                       kNextTurn[(status2 & status2::kRotationMask) >> status2::kRotationShift]);
}

uint32_t FreezeCommand(uint32_t status2) {
    // Reversed from the other toggles: a frozen picture sends kParamBack.
    return CommandWord(CameraFunction::Freeze,
                       (status2 & status2::kFrozen) ? kParamBack : kParamGo);
}

std::optional<uint32_t> SourceCommand(uint32_t status1) {
    const bool high = (status1 & status1::kSourceHigh) != 0;
    const bool low = (status1 & status1::kSourceLow) != 0;
    if (!high && !low) {
        return CommandWord(CameraFunction::Source, 8);
    }
    if (high && !low) {
        return CommandWord(CameraFunction::Source, 0xA);
    }
    if (high && low) {
        return CommandWord(CameraFunction::Source, 5);
    }
    // Only the case with bit 4 set and bit 6 clear gets here.
    return std::nullopt;
}

std::optional<PictureSize> PictureSizeForResolution(uint32_t resolutionCode) {
    switch (resolutionCode) {
        case 1:
            return PictureSize::Full;
        case 2:
            return PictureSize::Half;
        case 4:
            return PictureSize::Quarter;
        default:
            return std::nullopt;
    }
}

// Full and any value outside the enum fall through to 1280 x 1024; Half gives 640 x 512, which is
// 655,360 bytes at two per pixel.
CameraFrameGeometry GeometryOf(PictureSize size) {
    switch (size) {
        case PictureSize::Half:
            return {640, 512};
        case PictureSize::Quarter:
            return {320, 256};
        case PictureSize::Full:
            break;
    }
    return {1280, 1024};
}

}  // namespace zvp
