// The crash-safe AVI writer on a sink in memory: the file after every single
// write it makes is a whole AVI (through the first RIFF's idx1 and on into
// OpenDML extension RIFFs), loses at most the last second of frames, and ends
// whole with every frame that fits when a write fails.
#include "recording/avi_container_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/recording/avi_checker.h"
#include "tests/recording/memory_sink.h"

namespace zvp::recording {
namespace {

using testing::AviCheck;
using testing::CheckAvi;
using testing::MemorySink;

constexpr std::uint32_t kRate = 4;

AviVideoStream SmallStream() {
    AviVideoStream stream;
    stream.width = 64;
    stream.height = 48;
    stream.compression = 0x44495658;  // XVID
    stream.handler = 0x44495658;
    stream.frameRate = kRate;
    return stream;
}

// Frame n: a size that varies (odd sizes, an empty frame now and then) and
// bytes that say which frame they belong to.
std::vector<std::uint8_t> FrameBytes(int n, std::uint32_t base = 300) {
    const std::uint32_t size = n % 7 == 6 ? 0 : base + std::uint32_t(n * 37 % 101);
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = std::uint8_t(n * 13 + i);
    }
    return bytes;
}

bool AddFrame(AviContainerWriter& writer, int n, std::uint32_t base = 300) {
    const std::vector<std::uint8_t> bytes = FrameBytes(n, base);
    return writer.AddFrame(bytes.data(), std::uint32_t(bytes.size()), n % 5 == 0);
}

// The frames the file lists are the first ones added, byte for byte.
void ExpectFramesAreTheFirstAdded(const std::vector<std::uint8_t>& file, const AviCheck& check,
                                  std::uint32_t base = 300) {
    for (std::size_t n = 0; n < check.frames.size(); ++n) {
        const auto [at, size] = check.frames[n];
        const std::vector<std::uint8_t> expected = FrameBytes(int(n), base);
        ASSERT_EQ(size, expected.size()) << "frame " << n;
        ASSERT_TRUE(std::equal(expected.begin(), expected.end(), file.begin() + long(at)))
            << "frame " << n;
    }
}

TEST(AviContainerWriter, EveryStateOnTheWayIsAWholeFile) {
    struct Case {
        const char* name;
        std::uint64_t riffLimit;
        int frames;
    };
    // A RIFF limit of a few kilobytes takes the file through the switch to
    // OpenDML and several extension RIFFs with a few dozen small frames.
    const Case cases[] = {
        {"idx1 only", AviContainerWriter::kDefaultRiffLimit, 23},
        {"into OpenDML", 12'000, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySink sink;
        sink.keepStates = true;
        AviContainerWriter writer(sink, SmallStream(), c.riffLimit);
        ASSERT_TRUE(writer.Start());
        // Frames added by the time of each state.
        std::vector<int> addedAt(sink.states.size(), 0);
        for (int n = 0; n < c.frames; ++n) {
            ASSERT_TRUE(AddFrame(writer, n));
            addedAt.resize(sink.states.size(), n + 1);
        }
        ASSERT_TRUE(writer.Finish());
        addedAt.resize(sink.states.size(), c.frames);

        std::size_t previous = 0;
        for (std::size_t s = 0; s < sink.states.size(); ++s) {
            SCOPED_TRACE("after write " + std::to_string(s));
            const AviCheck check = CheckAvi(sink.states[s]);
            ASSERT_TRUE(check.Whole()) << check.fault;
            // A crash loses at most the frames of the second under way.
            EXPECT_GE(check.indexedFrames + kRate, std::size_t(addedAt[s]));
            EXPECT_GE(check.indexedFrames, previous);
            previous = check.indexedFrames;
            if (!check.openDml) {
                EXPECT_EQ(check.unindexedFrameChunks, 0u);
            } else {
                // Only an extension RIFF's header may take in its newest
                // frames one write before the header block counts them.
                EXPECT_LE(check.unindexedFrameChunks, kRate);
            }
            ExpectFramesAreTheFirstAdded(sink.states[s], check);
        }
        const AviCheck last = CheckAvi(sink.file);
        EXPECT_EQ(last.indexedFrames, std::size_t(c.frames));
        EXPECT_EQ(last.trailingBytes, 0u);
        EXPECT_EQ(last.unindexedFrameChunks, 0u);
        EXPECT_EQ(writer.FramesInFile(), std::size_t(c.frames));
        if (c.riffLimit < 100'000) {
            EXPECT_TRUE(last.openDml);
            EXPECT_GE(last.riffs, 3u);
            EXPECT_LT(last.mainHeaderFrames, last.streamLength);
        }
    }
}

TEST(AviContainerWriter, CheckpointsOncePerSecondOfFrames) {
    MemorySink sink;
    AviContainerWriter writer(sink, SmallStream());
    ASSERT_TRUE(writer.Start());
    for (int n = 0; n < int(kRate) - 1; ++n) {
        ASSERT_TRUE(AddFrame(writer, n));
    }
    EXPECT_EQ(CheckAvi(sink.file).indexedFrames, 0u);
    ASSERT_TRUE(AddFrame(writer, int(kRate) - 1));
    EXPECT_EQ(CheckAvi(sink.file).indexedFrames, kRate);
    ASSERT_TRUE(AddFrame(writer, int(kRate)));
    ASSERT_TRUE(writer.Checkpoint());
    EXPECT_EQ(CheckAvi(sink.file).indexedFrames, kRate + 1);
}

TEST(AviContainerWriter, AnEmptyRecordingIsAWholeFileWithNoFrames) {
    MemorySink sink;
    AviContainerWriter writer(sink, SmallStream());
    ASSERT_TRUE(writer.Start());
    ASSERT_TRUE(writer.Finish());
    const AviCheck check = CheckAvi(sink.file);
    EXPECT_TRUE(check.Whole()) << check.fault;
    EXPECT_EQ(check.streamLength, 0u);
    EXPECT_EQ(check.trailingBytes, 0u);
    EXPECT_EQ(sink.file.size(), AviContainerWriter::kHeaderBlockBytes + 8);
}

TEST(AviContainerWriter, AFullVolumeEndsTheFileWithEveryFrameThatFits) {
    // Limits that fall inside a frame, inside an index and across the switch
    // to OpenDML.
    for (std::uint64_t limit = AviContainerWriter::kHeaderBlockBytes + 8; limit < 40'000;
         limit += 977) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        MemorySink sink;
        sink.sizeLimit = limit;
        AviContainerWriter writer(sink, SmallStream(), 12'000);
        ASSERT_TRUE(writer.Start());
        int accepted = 0;
        while (accepted < 200 && AddFrame(writer, accepted)) {
            ++accepted;
        }
        EXPECT_TRUE(writer.Failed());
        EXPECT_FALSE(writer.Finish());
        const AviCheck check = CheckAvi(sink.file);
        ASSERT_TRUE(check.Whole()) << check.fault;
        EXPECT_LE(sink.file.size(), limit);
        EXPECT_EQ(check.trailingBytes, 0u);
        // Frames are given up only for the room the index needs: the first
        // one given up would not have fitted with a whole new index (at most
        // 24 bytes a frame in idx1 and ix00, and their headers).
        EXPECT_LE(check.indexedFrames, std::size_t(accepted));
        if (check.indexedFrames < std::size_t(accepted)) {
            const std::size_t next = FrameBytes(int(check.indexedFrames)).size();
            const std::size_t index = 40 + 24 * (check.indexedFrames + 1);
            EXPECT_GT(sink.file.size() + 8 + next + index, limit);
        }
        EXPECT_EQ(writer.FramesInFile(), check.indexedFrames);
        ExpectFramesAreTheFirstAdded(sink.file, check);
    }
}

TEST(AviContainerWriter, AnyFailedWriteLeavesAWholeFile) {
    // Count the calls of a whole run, then fail each one of them in turn.
    const auto run = [](MemorySink& sink) {
        AviContainerWriter writer(sink, SmallStream(), 12'000);
        if (!writer.Start()) {
            return;
        }
        for (int n = 0; n < 40 && AddFrame(writer, n); ++n) {
        }
        writer.Finish();
    };
    MemorySink counting;
    run(counting);
    ASSERT_GT(counting.calls, 50);
    for (int fail = 1; fail < counting.calls; ++fail) {
        SCOPED_TRACE("failing call " + std::to_string(fail));
        MemorySink sink;
        sink.failCall = fail;
        run(sink);
        const AviCheck check = CheckAvi(sink.file);
        ASSERT_TRUE(check.Whole()) << check.fault;
        EXPECT_EQ(check.trailingBytes, 0u);
        ExpectFramesAreTheFirstAdded(sink.file, check);
    }
}

TEST(AviContainerWriter, RefusesWhatItCannotWrite) {
    MemorySink sink;
    AviVideoStream stream = SmallStream();
    stream.extradata.assign(AviContainerWriter::kHeaderBlockBytes, 1);
    AviContainerWriter tooMuchSetUp(sink, stream);
    EXPECT_FALSE(tooMuchSetUp.Start());

    AviContainerWriter writer(sink, SmallStream());
    const std::uint8_t byte = 0;
    EXPECT_FALSE(writer.AddFrame(&byte, 1, true));  // not started
    ASSERT_TRUE(writer.Start());
    EXPECT_FALSE(writer.AddFrame(nullptr, 5, true));
    ASSERT_TRUE(writer.Finish());
    EXPECT_FALSE(writer.AddFrame(&byte, 1, true));  // finished
}

}  // namespace
}  // namespace zvp::recording
