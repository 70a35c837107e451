// The Video Panel's arithmetic: stepping bounds, compression choices and the
// size estimate with its text.
#include "recording/recording_settings.h"

#include <gtest/gtest.h>

#include <cstring>

#include "recording/compressor_collection.h"

namespace zvp::recording {
namespace {

// The frame rate steps by one between 5 and 15, and the limit steps by one minute between 1 and
// 720. A step past either end returns the bound unchanged, so 15 up stays 15 and 1 down stays 1.
TEST(SettingsSteps, StopAtTheirBounds) {
    // Both steppers share this case type. The 64-bit fields hold every int32 rate and every uint32
    // minute count, and each loop casts back to its function's own type.
    struct Case {
        std::int64_t from;
        bool up;
        std::int64_t to;
    };
    for (const Case& c : {Case{15, true, 15}, Case{14, true, 15}, Case{5, false, 5},
                          Case{6, false, 5}, Case{10, false, 9}}) {
        EXPECT_EQ(StepFrameRate(static_cast<std::int32_t>(c.from), c.up), c.to) << c.from;
    }
    for (const Case& c : {Case{1, false, 1}, Case{2, false, 1}, Case{720, true, 720},
                          Case{719, true, 720}, Case{60, true, 61}}) {
        EXPECT_EQ(StepLimitMinutes(static_cast<std::uint32_t>(c.from), c.up), c.to) << c.from;
    }
}

// Choosing a compression also resets the time limit: 3 minutes uncompressed, 60 for either MPEG-4
// code. Only the two compressed codes name a compressor and carry kCompressedBit.
TEST(SettingsSteps, CompressionChoiceSetsTheLimitAndTheCompressor) {
    EXPECT_EQ(LimitMinutesForCompression(kNoCompression), 3u);
    EXPECT_EQ(LimitMinutesForCompression(kMpeg4HighQuality), 60u);
    EXPECT_EQ(LimitMinutesForCompression(kMpeg4LowQuality), 60u);
    EXPECT_EQ(CompressorNameFor(kNoCompression), nullptr);
    EXPECT_STREQ(CompressorNameFor(kMpeg4HighQuality), kXvidCompressorName);
    EXPECT_STREQ(CompressorNameFor(kMpeg4LowQuality), kDiv3CompressorName);
    EXPECT_NE(kMpeg4HighQuality & kCompressedBit, 0);
    EXPECT_NE(kMpeg4LowQuality & kCompressedBit, 0);
    EXPECT_EQ(kNoCompression & kCompressedBit, 0);
}

// An interval of 0 estimates continuous recording. The text divides storedKB by 1024 for Mbyte,
// and again for Gbyte, rounded to two places: 79860 / 1024 = 77.988 shows as 77.99. In these rows
// the unit follows the compression, not the size: 1223.44 stays in Mbyte, and the uncompressed
// rows use Gbyte.
TEST(SizeEstimate, MatchesTheTable) {
    struct Case {
        std::uint8_t code;
        std::int32_t rate;
        std::uint32_t minutes;
        std::uint64_t storedKB;
        const char* text;
    };
    // The rows give kilobytes per minute: 798720 / 60 = 13312 for high quality at 15 frames a
    // second, and 415920 / 60 = 6932 at 10.
    const Case cases[] = {
        {kMpeg4HighQuality, 15, 60, 798720, "예상 용량 : 780.00 Mbyte"},
        {kNoCompression, 15, 3, 2595225, "예상 용량 : 2.47 Gbyte"},
        {kMpeg4LowQuality, 10, 60, 79860, "예상 용량 : 77.99 Mbyte"},
        {kMpeg4HighQuality, 10, 60, 415920, "예상 용량 : 406.17 Mbyte"},
        {kMpeg4LowQuality, 15, 720, 1252800, "예상 용량 : 1223.44 Mbyte"},
        {kMpeg4LowQuality, 11, 1, 1276, "예상 용량 : 1.25 Mbyte"},
        {kNoCompression, 5, 720, 207618000, "예상 용량 : 198.00 Gbyte"},
    };
    for (const Case& c : cases) {
        const SizeEstimate estimate = EstimateSize(c.code, c.rate, c.minutes, 0);
        EXPECT_EQ(estimate.storedKB, c.storedKB) << int(c.code) << " " << c.rate;
        EXPECT_EQ(estimate.text, c.text) << int(c.code) << " " << c.rate;
    }
}

// The count is the seconds divided by the interval, rounded up, plus the picture taken at the
// start. Three minutes at 7 s gives 180 / 7 = 25.7, rounded up to 26, plus 1 makes 27.
TEST(IntervalPictures, OneEveryIntervalRoundedUpAndOneAtTheStart) {
    struct Case {
        std::uint32_t minutes;
        std::uint32_t interval;
        std::uint64_t pictures;
    };
    const Case cases[] = {
        {10, 5, 121},    {60, 1, 3601}, {1, 60, 2},
        {1, 30, 3},      {3, 7, 27},  // 180 s in 25 whole intervals and a part
        {720, 1, 43201},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IntervalPictures(c.minutes, c.interval), c.pictures)
            << c.minutes << " min at " << c.interval << " s";
    }
}

// Each picture of an interval recording is one frame of the size the table
// gives at the panel's rate: kilobytes per minute over 60 seconds of frames.
TEST(SizeEstimate, AnIntervalCountsThePicturesItTakes) {
    struct Case {
        std::uint8_t code;
        std::int32_t rate;
        std::uint32_t minutes;
        std::uint32_t interval;
        std::uint64_t storedKB;
        const char* text;
    };
    const Case cases[] = {
        // 721 pictures of 13312 / 900 KB.
        {kMpeg4HighQuality, 15, 60, 5, 10664, "예상 용량 : 10.41 Mbyte"},
        {kMpeg4HighQuality, 15, 10, 5, 1789, "예상 용량 : 1.75 Mbyte"},
        {kMpeg4HighQuality, 15, 1, 30, 44, "예상 용량 : 0.04 Mbyte"},
        // At 10 frames per second and below, the slow column.
        {kMpeg4LowQuality, 10, 60, 60, 135, "예상 용량 : 0.13 Mbyte"},
        {kMpeg4HighQuality, 5, 720, 1, 499115, "예상 용량 : 487.42 Mbyte"},
        {kMpeg4LowQuality, 15, 720, 10, 8353, "예상 용량 : 8.16 Mbyte"},
        // Uncompressed frames are the same size at every rate.
        {kNoCompression, 15, 3, 1, 173976, "예상 용량 : 0.17 Gbyte"},
        {kNoCompression, 5, 3, 1, 173976, "예상 용량 : 0.17 Gbyte"},
    };
    for (const Case& c : cases) {
        // Ten minutes at 5 s takes 121 pictures of 13312 / 900 KB each, which is 1789.7 KB, stored
        // as 1789. So the fraction is dropped before the text's 1789 / 1024 = 1.75.
        const SizeEstimate estimate = EstimateSize(c.code, c.rate, c.minutes, c.interval);
        EXPECT_EQ(estimate.storedKB, c.storedKB)
            << int(c.code) << " " << c.rate << " " << c.minutes << " " << c.interval;
        EXPECT_EQ(estimate.text, c.text)
            << int(c.code) << " " << c.rate << " " << c.minutes << " " << c.interval;
    }
}

// exFAT is not capped although its name contains FAT, so the test pins a match on the FAT family
// names rather than a substring search. Failures report only the name's length.
TEST(RecordingSettings, OnlyFatVolumesCapAFileAtFourGigabytes) {
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"FAT32", true}, {L"FAT", true},   {L"FAT16", true}, {L"exFAT", false},
        {L"NTFS", false}, {L"ReFS", false}, {L"", false},
    };
    for (const auto& [name, capped] : cases) {
        EXPECT_EQ(HasFourGigabyteFileLimit(name), capped) << std::wstring(name).size();
    }
}

}  // namespace
}  // namespace zvp::recording
