// The camera's command vocabulary. Every camera function and every question
// to the camera is one 32-bit command word (function code in the high half,
// parameter in the low half) sent as vendor request 0xB0; the camera answers
// with four bytes that form a reply word, most significant byte first.
// Everything here is pure arithmetic so that the panels, the status exchange
// and the virtual camera share one definition of the protocol.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace zvp {

// The vendor request code that carries every command word.
inline constexpr uint8_t kCameraRequest = 0xB0;
// Every command is answered with this many bytes.
inline constexpr uint32_t kReplySize = 4;
// Failure mark of the send operations.
inline constexpr uint32_t kCommandFailed = 0xFFFFFFFFu;

// Function codes.
enum class CameraFunction : uint16_t {
    WhiteBalance = 0x01,
    AutoFocus = 0x02,
    Lamp = 0x03,
    Source = 0x04,
    Negative = 0x05,
    OutputFormat = 0x06,
    Aperture = 0x09,
    RefreshRate = 0x0A,
    Rotation = 0x11,
    Freeze = 0x12,
    ImageSave = 0x13,
    ImageRecall = 0x14,
    ImageDivide = 0x15,
    Shift = 0x16,
    PresetSave = 0x17,
    PresetExecute = 0x18,
    Free = 0x1F,
    Iris = 0x21,
    RedGain = 0x23,
    BlueGain = 0x24,
    Focus = 0x25,
    Zoom = 0x26,
    StopMotion = 0x2F,
    PictureSize = 0x31,
    EndOfUse = 0x33,
    QueryStatus1 = 0x61,
    QueryStatus2 = 0x62,
    QueryIris = 0x65,
    QueryZoom = 0x69,
};

// Parameters that recur across the vocabulary.
inline constexpr uint16_t kParamGo = 5;      // one-shot functions, "start" of held motions
inline constexpr uint16_t kParamBack = 0xA;  // the opposite direction of a held motion
inline constexpr uint16_t kLampUpper = 5;
inline constexpr uint16_t kLampLower = 8;
inline constexpr uint16_t kLampsOff = 0xA;
inline constexpr uint16_t kDivideAll = 9;  // Div9: all eight memories around the live picture

// Picture size parameter of (0x31, n).
enum class PictureSize : uint16_t { Full = 0, Half = 1, Quarter = 2 };

constexpr uint32_t CommandWord(CameraFunction function, uint16_t parameter) {
    return (static_cast<uint32_t>(function) << 16) | parameter;
}
constexpr uint16_t CommandFunction(uint32_t command) {
    return static_cast<uint16_t>(command >> 16);
}
constexpr uint16_t CommandParameter(uint32_t command) {
    return static_cast<uint16_t>(command);
}

// The four reply bytes taken most significant first.
uint32_t AssembleReply(const uint8_t reply[kReplySize]);
// The inverse, as the camera puts a reply word on the wire.
void StoreReply(uint32_t word, uint8_t reply[kReplySize]);

// Reply word layout.
inline constexpr uint32_t kReplyValid = 1u << 23;
inline constexpr uint32_t kStatus1Busy = 1u << 22;
inline constexpr uint32_t kStatus1Accept = 0x61800000u;
inline constexpr uint32_t kStatus2Accept = 0x62800000u;
constexpr uint32_t ReplyEcho(uint16_t function) {
    return static_cast<uint32_t>(function & 0xFF) << 24;
}
constexpr uint16_t ReplyData(uint32_t reply) {
    return static_cast<uint16_t>(reply);
}

constexpr bool IsStatus1(uint32_t word) {
    return (word & kStatus1Accept) == kStatus1Accept;
}
constexpr bool IsStatus2(uint32_t word) {
    return (word & kStatus2Accept) == kStatus2Accept;
}

// Status word 1 bits.
namespace status1 {
inline constexpr uint32_t kXga = 1u << 0;
inline constexpr uint32_t kUpperLamp = 1u << 2;
inline constexpr uint32_t kLowerLamp = 1u << 3;
inline constexpr uint32_t kSourceLow = 1u << 4;
inline constexpr uint32_t kSourceHigh = 1u << 6;
inline constexpr uint32_t kNegative = 1u << 7;
inline constexpr uint32_t kApertureOff = 1u << 10;
inline constexpr uint32_t kRefresh75 = 1u << 11;
inline constexpr uint32_t kBusy = kStatus1Busy;
}  // namespace status1

// Status word 2 bits.
namespace status2 {
inline constexpr uint32_t kMemoryShift = 4;  // bits 4-7: number of the recalled memory
inline constexpr uint32_t kMemoryMask = 0xFu << kMemoryShift;
inline constexpr uint32_t kDivided = 1u << 10;
inline constexpr uint32_t kRecallSelection = 1u << 11;
inline constexpr uint32_t kRotationShift = 12;  // bits 12-13: quarter turns
inline constexpr uint32_t kRotationMask = 3u << kRotationShift;
inline constexpr uint32_t kFrozen = 1u << 14;
inline constexpr uint32_t kRecalled = 1u << 15;
inline constexpr uint32_t kStoredPicture = 0xFC00u;  // bits 10-15: not the plain live picture
}  // namespace status2

// Readings.
inline constexpr uint16_t kZoomOpticalMax = 1667;  // above: digital zoom
inline constexpr uint16_t kZoomNotReading = 0xA00;
inline constexpr uint16_t kIrisNotReading1 = 0x500;
inline constexpr uint16_t kIrisNotReading2 = 0xA00;
inline constexpr uint32_t kZoomReplyFloor = 0x69800000u;

enum class ZoomReading { Optical, Digital, NotReading };
ZoomReading ClassifyZoomReply(uint32_t reply);
bool IsIrisReading(uint32_t reply);

// The toggling commands take their parameter from the status words as they
// were last stored; each returns the complete command word.
uint32_t NegativeCommand(uint32_t status1);
uint32_t OutputFormatCommand(uint32_t status1);
uint32_t ApertureCommand(uint32_t status1);
uint32_t RefreshRateCommand(uint32_t status1);
uint32_t RotationCommand(uint32_t status2);
uint32_t FreezeCommand(uint32_t status2);
// The source cycles internal -> external 1 -> external 2 -> internal; with
// only bit 4 set the camera is in no state the cycle knows, so nothing is sent.
std::optional<uint32_t> SourceCommand(uint32_t status1);

// Picture size per resolution code of a view (1 full, 2 half, 4 quarter).
std::optional<PictureSize> PictureSizeForResolution(uint32_t resolutionCode);
// Frame geometry of a picture size, in the camera's 4:2:2 byte format.
struct CameraFrameGeometry {
    uint32_t width;
    uint32_t height;
    uint32_t bytes() const { return width * height * 2; }
};
CameraFrameGeometry GeometryOf(PictureSize size);

}  // namespace zvp
