// The Video Panel's arithmetic: stepping bounds, compression choices and the
// size estimate with its text.
#include "recording/recording_settings.h"

#include <gtest/gtest.h>

#include <cstring>

#include "recording/compressor_collection.h"

namespace zvp::recording {
namespace {

TEST(SettingsSteps, StopAtTheirBounds) {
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

TEST(SizeEstimate, MatchesTheTable) {
    struct Case {
        std::uint8_t code;
        std::int32_t rate;
        std::uint32_t minutes;
        std::uint64_t storedKB;
        const char* text;
    };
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
        const SizeEstimate estimate = EstimateSize(c.code, c.rate, c.minutes);
        EXPECT_EQ(estimate.storedKB, c.storedKB) << int(c.code) << " " << c.rate;
        EXPECT_EQ(estimate.text, c.text) << int(c.code) << " " << c.rate;
    }
}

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
