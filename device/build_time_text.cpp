/*
 * Formats the About box's build-time line and reads the link stamp from a program image, checking
 * every offset against the span's size before reading.
 */
#include "device/build_time_text.h"

#include <cstdio>

#include "ui/little_endian.h"

namespace zvp {

namespace {

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Offsets in the Windows program header (all values little-endian).
constexpr size_t kPeHeaderOffsetField = 0x3C;  // in the DOS header
constexpr size_t kTimeStampInPeHeader = 8;     // after "PE\0\0", machine, section count

}  // namespace

std::string BuildTimeText(const CivilTime& time) {
    const char* month = time.month >= 1 && time.month <= 12 ? kMonths[time.month - 1] : "???";
    char text[96] = {};
    std::snprintf(text, sizeof(text), "Build Time: %s %02d %04d %02d:%02d:%02d", month, time.day,
                  time.year, time.hour, time.minute, time.second);
    return text;
}

std::optional<uint32_t> LinkTimeStamp(std::span<const uint8_t> image) {
    // At least 0x40 bytes are needed to reach the four-byte PE offset field.
    if (image.size() < kPeHeaderOffsetField + 4 || image[0] != 'M' || image[1] != 'Z') {
        return std::nullopt;
    }
    const uint32_t peHeader = ReadLittle32(&image[kPeHeaderOffsetField]);
    // The first test keeps the subtraction from wrapping; with 4096 bytes and the PE header at
    // 0x80, 3968 bytes remain, and the 12 bytes up to the end of the stamp fit.
    if (peHeader > image.size() || image.size() - peHeader < kTimeStampInPeHeader + 4) {
        return std::nullopt;
    }
    if (image[peHeader] != 'P' || image[peHeader + 1] != 'E' || image[peHeader + 2] != 0 ||
        image[peHeader + 3] != 0) {
        return std::nullopt;
    }
    const uint32_t stamp = ReadLittle32(&image[peHeader + kTimeStampInPeHeader]);
    if (stamp == 0) {
        return std::nullopt;
    }
    return stamp;
}

}  // namespace zvp
