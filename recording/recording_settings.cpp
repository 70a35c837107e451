#include "recording/recording_settings.h"

#include <cstdio>

#include "recording/compressor_collection.h"

namespace zvp::recording {
namespace {

// Kilobytes per minute measured at 15 and at 10 frames per second, scaled
// linearly by the rate.
constexpr double kOneFifteenth = 1.0 / 15;
constexpr double kHighQualityKBPerMinuteAt15 = 13312;
constexpr double kHighQualityKBPerMinuteAt10 = 6932;
constexpr double kLowQualityKBPerMinuteAt15 = 1740;
constexpr double kLowQualityKBPerMinuteAt10 = 1331;
constexpr double kUncompressedKBPerMinuteAt15 = 865075;

// rate x factor x minutes x perMinute, each product rounded to a double. The
// 32-bit build computes on the x87 unit, whose wider intermediates would turn
// 15 x (1/15) into a hair under 1 and lose a kilobyte to the truncation.
double Estimate(double rate, double factor, double minutes, double perMinute) {
    volatile double product = rate * factor;
    product = product * minutes;
    product = product * perMinute;
    return product;
}

std::string FormatEstimate(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

std::int32_t StepFrameRate(std::int32_t frameRate, bool up) {
    if (up) {
        return frameRate < kMaxFrameRate ? frameRate + 1 : frameRate;
    }
    return frameRate > kMinFrameRate ? frameRate - 1 : frameRate;
}

std::uint32_t StepLimitMinutes(std::uint32_t limitMinutes, bool up) {
    if (up) {
        return limitMinutes < kMaxLimitMinutes ? limitMinutes + 1 : limitMinutes;
    }
    return limitMinutes > kMinLimitMinutes ? limitMinutes - 1 : limitMinutes;
}

std::uint32_t LimitMinutesForCompression(std::uint8_t compressionCode) {
    return compressionCode == kNoCompression ? 3 : 60;
}

const char* CompressorNameFor(std::uint8_t compressionCode) {
    switch (compressionCode) {
        case kMpeg4HighQuality:
            return kXvidCompressorName;
        case kMpeg4LowQuality:
            return kDiv3CompressorName;
        default:
            return nullptr;
    }
}

std::uint64_t IntervalPictures(std::uint32_t limitMinutes, std::uint32_t intervalSeconds) {
    const std::uint64_t seconds = std::uint64_t{limitMinutes} * 60;
    return (seconds + intervalSeconds - 1) / intervalSeconds + 1;
}

SizeEstimate EstimateSize(std::uint8_t compressionCode, std::int32_t frameRate,
                          std::uint32_t limitMinutes, std::uint32_t intervalSeconds) {
    // The table gives kilobytes per minute at the rate, so one frame is worth
    // factor x perMinute / 60. An interval recording writes one frame per
    // picture it takes: the same product, with its pictures in place of the
    // rate and a sixtieth in place of the minutes.
    double rate = frameRate;
    double minutes = limitMinutes;
    if (intervalSeconds != 0) {
        rate = static_cast<double>(IntervalPictures(limitMinutes, intervalSeconds));
        minutes = 1.0 / 60;
    }
    const bool fast = frameRate > 10;
    SizeEstimate estimate;
    switch (compressionCode) {
        case kMpeg4HighQuality:
            estimate.kilobytes =
                fast ? Estimate(rate, kOneFifteenth, minutes, kHighQualityKBPerMinuteAt15)
                     : Estimate(rate, 0.1, minutes, kHighQualityKBPerMinuteAt10);
            break;
        case kMpeg4LowQuality:
            estimate.kilobytes =
                fast ? Estimate(rate, kOneFifteenth, minutes, kLowQualityKBPerMinuteAt15)
                     : Estimate(rate, 0.1, minutes, kLowQualityKBPerMinuteAt10);
            break;
        default:
            estimate.kilobytes =
                Estimate(rate, kOneFifteenth, minutes, kUncompressedKBPerMinuteAt15);
            break;
    }
    estimate.storedKB = static_cast<std::uint64_t>(estimate.kilobytes);
    if (compressionCode == kMpeg4HighQuality || compressionCode == kMpeg4LowQuality) {
        estimate.text = FormatEstimate("예상 용량 : %.2f Mbyte", estimate.kilobytes * 0.0009765625);
    } else {
        estimate.text =
            FormatEstimate("예상 용량 : %.2f Gbyte", estimate.kilobytes * 9.5367431640625e-07);
    }
    return estimate;
}

bool HasFourGigabyteFileLimit(std::wstring_view fileSystem) {
    // The system reports "FAT" for FAT12 and FAT16 volumes.
    return fileSystem == L"FAT" || fileSystem == L"FAT32" || fileSystem == L"FAT16" ||
           fileSystem == L"FAT12";
}

}  // namespace zvp::recording
