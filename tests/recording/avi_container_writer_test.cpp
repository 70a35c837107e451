// The crash-safe AVI writer on a sink in memory: the file after every single
// write it makes is a whole AVI (through the first RIFF's gap and idx1 room,
// their growth, and on into OpenDML extension RIFFs), loses at most the last
// second of frames, ends whole with every frame that fits when a write fails,
// and spends a bounded share of the file on room and indexes.
#include "recording/avi_container_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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
// Room for a few frames only, so that a few dozen frames run out of gap and
// index room several times.
constexpr AviRoom kSmallRoom{1000, 4, 32};
constexpr std::uint64_t kSmallRoomFileBytes =
    AviContainerWriter::kHeaderBlockBytes + 8 + 1000 + 8 + 16 * 4;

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
        AviRoom room;
        int frames;
    };
    // A RIFF limit of a few kilobytes takes the file through the switch to
    // OpenDML and several extension RIFFs with a few dozen small frames.
    const Case cases[] = {
        {"idx1 only", AviContainerWriter::kDefaultRiffLimit, AviRoom{}, 23},
        {"gap and index grown", AviContainerWriter::kDefaultRiffLimit, kSmallRoom, 60},
        {"into OpenDML", 20'000, kSmallRoom, 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySink sink;
        sink.keepStates = true;
        AviContainerWriter writer(sink, SmallStream(), c.riffLimit, c.room);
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
        std::size_t checkpointWindows = 0;
        std::size_t openDmlWindows = 0;
        for (std::size_t s = 0; s < sink.states.size(); ++s) {
            SCOPED_TRACE("after write " + std::to_string(s));
            const AviCheck check = CheckAvi(sink.states[s]);
            ASSERT_TRUE(check.Whole()) << check.fault;
            // A crash loses at most the frames of the second under way.
            EXPECT_GE(check.indexedFrames + kRate, std::size_t(addedAt[s]));
            EXPECT_GE(check.indexedFrames, previous);
            previous = check.indexedFrames;
            checkpointWindows += check.indexedBeyondCounts > 0;
            openDmlWindows += check.openDml && check.indexedBeyondCounts > 0;
            // Frames of the second under way lie in the gap (or an extension
            // RIFF) before the index lists them.
            EXPECT_LE(check.unindexedFrameChunks, kRate);
            ExpectFramesAreTheFirstAdded(sink.states[s], check);
        }
        EXPECT_GT(checkpointWindows, 0u);
        const AviCheck last = CheckAvi(sink.file);
        EXPECT_EQ(last.indexedFrames, std::size_t(c.frames));
        EXPECT_EQ(last.trailingBytes, 0u);
        EXPECT_EQ(last.unindexedFrameChunks, 0u);
        EXPECT_EQ(writer.FramesInFile(), std::size_t(c.frames));
        if (c.room.firstIndexEntries == kSmallRoom.firstIndexEntries && !last.openDml) {
            // The index outgrew its first room and moved: its old place and
            // the gap went to frames.
            EXPECT_GT(last.idx1Entries + last.idx1PaddingEntries, kSmallRoom.firstIndexEntries);
            EXPECT_GT(sink.file.size(), kSmallRoomFileBytes);
        }
        if (c.riffLimit < 100'000) {
            EXPECT_TRUE(last.openDml);
            EXPECT_GE(last.riffs, 3u);
            EXPECT_LT(last.mainHeaderFrames, last.streamLength);
            EXPECT_GT(openDmlWindows, 0u);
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
    EXPECT_EQ(check.idx1Entries, 0u);
    EXPECT_EQ(check.trailingBytes, 0u);
}

TEST(AviContainerWriter, AFullVolumeEndsTheFileWithEveryFrameThatFits) {
    // Limits that fall inside a frame, inside an index and across the switch
    // to OpenDML.
    for (std::uint64_t limit = kSmallRoomFileBytes; limit < 50'000; limit += 977) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        MemorySink sink;
        sink.sizeLimit = limit;
        AviContainerWriter writer(sink, SmallStream(), 20'000, kSmallRoom);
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
        // 24 bytes a frame in idx1 and ix00, and their headers). The frame
        // refused may be in the file: written whole, then its checkpoint
        // found no room to grow, and the index that ends the file fitted.
        EXPECT_LE(check.indexedFrames, std::size_t(accepted) + 1);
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
        AviContainerWriter writer(sink, SmallStream(), 20'000, kSmallRoom);
        if (!writer.Start()) {
            return;
        }
        for (int n = 0; n < 70 && AddFrame(writer, n); ++n) {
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

// Keeps only the file's size: an hour of video does not fit a test's memory.
class SizeOnlySink final : public AviSink {
public:
    std::uint64_t size = 0;
    bool WriteAt(std::uint64_t offset, const std::uint8_t*, std::size_t bytes) override {
        size = std::max(size, offset + bytes);
        return true;
    }
    bool Truncate(std::uint64_t newSize) override {
        size = newSize;
        return true;
    }
};

TEST(AviContainerWriter, RoomAndIndexesStayASmallShareOfTheVideo) {
    struct Case {
        std::uint32_t frameBytes;
        std::uint32_t seconds;
        double mostOverhead;  // of the frames' bytes, from the first minute on
    };
    // 2 KB: an hour of low-quality MPEG-4; 15 KB: high quality, for three
    // hours on into OpenDML RIFFs past 1 GB. Each frame costs 8 bytes of
    // chunk header and 16 of idx1 (8 of ix00 past 1 GB) besides its share of
    // room.
    const Case cases[] = {{2'048, 3600, 0.05}, {15'000, 3 * 3600, 0.05}, {100'000, 3600, 0.05}};
    constexpr std::uint32_t kFps = 15;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frameBytes) + " bytes a frame");
        SizeOnlySink sink;
        AviVideoStream stream = SmallStream();
        stream.frameRate = kFps;
        AviContainerWriter writer(sink, stream);
        ASSERT_TRUE(writer.Start());
        const std::vector<std::uint8_t> frame(c.frameBytes, 1);
        std::uint64_t frameBytes = 0;
        for (std::uint32_t second = 1; second <= c.seconds; ++second) {
            for (std::uint32_t n = 0; n < kFps; ++n) {
                ASSERT_TRUE(writer.AddFrame(frame.data(), c.frameBytes, n == 0));
                frameBytes += c.frameBytes;
            }
            if (second % 60 == 0) {
                const double overhead = double(sink.size - frameBytes) / double(frameBytes);
                ASSERT_LT(overhead, c.mostOverhead) << "after " << second << " s";
            }
        }
        ASSERT_TRUE(writer.Finish());
        EXPECT_EQ(writer.FramesInFile(), std::size_t{c.seconds} * kFps);
        std::printf("%u bytes a frame, %u s: %llu bytes for %llu of frames (+%.2f %%)\n",
                    c.frameBytes, c.seconds, static_cast<unsigned long long>(sink.size),
                    static_cast<unsigned long long>(frameBytes),
                    100.0 * double(sink.size - frameBytes) / double(frameBytes));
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
