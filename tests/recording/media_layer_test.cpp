// The media layer's objects on their own: what each refuses, and how the
// sample source hands out, queues and withholds its buffers.
#include <gtest/gtest.h>

#include <thread>

#include "recording/compressor_collection.h"
#include "recording/media_sample.h"
#include "recording/media_type.h"
#include "recording/sample_source.h"
#include "recording/video_format.h"

namespace zvp::recording {
namespace {

// Builds a media type that passes every setter for the given rate; each setter is checked with
// EXPECT_EQ, so a refusal is reported but the partly set type is still returned.
MediaType CompleteType(std::int32_t frameRate = 15) {
    MediaType type;
    const VideoInfoHeader format = MakeRecordingFormat(frameRate);
    EXPECT_EQ(type.SetMajorType(kMediaTypeVideo), kMediaOk);
    EXPECT_EQ(type.SetSubtype(kMediaSubtypeRgb24), kMediaOk);
    EXPECT_EQ(type.SetFormatType(kFormatTypeVideoInfo), kMediaOk);
    EXPECT_EQ(type.SetFormatData(sizeof format, &format), kMediaOk);
    EXPECT_EQ(type.SetFixedSizeSamples(true), kMediaOk);
    EXPECT_EQ(type.SetSampleSize(kRecordFrameBytes), kMediaOk);
    return type;
}

TEST(VideoFormat, RecordForFifteenFrames) {
    const VideoInfoHeader format = MakeRecordingFormat(15);
    // The bit rate is one frame's bits times the rate: 640 × 512 × 24 = 7,864,320 bits per frame.
    EXPECT_EQ(format.bitRate, 15u * 7'864'320u);
    // The frame time is in 100 ns units, truncated: 10,000,000 / 15 = 666,666.67 gives 666,666.
    EXPECT_EQ(format.avgTimePerFrame, 666'666);
    EXPECT_EQ(format.bmiHeader.size, 40u);
    EXPECT_EQ(format.bmiHeader.width, 640);
    EXPECT_EQ(format.bmiHeader.height, 512);
    EXPECT_EQ(format.bmiHeader.planes, 1);
    EXPECT_EQ(format.bmiHeader.bitCount, 24);
    EXPECT_EQ(format.bmiHeader.compression, 0u);
    // The image size is 640 × 512 × 3 bytes of RGB24 = 983,040.
    EXPECT_EQ(format.bmiHeader.sizeImage, 983'040u);
    EXPECT_EQ(format.source.right, 0);
    // 10,000,000 / 7 = 1,428,571.43, truncated to 1,428,571.
    EXPECT_EQ(MakeRecordingFormat(7).avgTimePerFrame, 1'428'571);
}

TEST(MediaType, AcceptsOnlyWhatTheWriterCanHonour) {
    MediaType type;
    // Every refusal is checked only as a negative result, not as a particular code.
    EXPECT_LT(type.SetMajorType("{73646175-0000-0010-8000-00AA00389B71}"), 0);  // audio
    EXPECT_EQ(type.SetMajorType("{73646976-0000-0010-8000-00aa00389b71}"), kMediaOk);
    EXPECT_LT(type.SetSubtype("{e436eb7e-524f-11ce-9f53-0020af0ba770}"), 0);  // RGB32
    EXPECT_LT(type.SetFormatType(""), 0);
    VideoInfoHeader format = MakeRecordingFormat(15);
    // A buffer one byte short of the header is refused, and so is a null pointer with the full
    // size.
    EXPECT_LT(type.SetFormatData(sizeof format - 1, &format), 0);
    EXPECT_LT(type.SetFormatData(sizeof format, nullptr), 0);
    // A 32-bit header disagrees with the RGB24 subtype and is refused; a zero frame time is
    // refused as well.
    format.bmiHeader.bitCount = 32;
    EXPECT_LT(type.SetFormatData(sizeof format, &format), 0);
    format = MakeRecordingFormat(15);
    format.avgTimePerFrame = 0;
    EXPECT_LT(type.SetFormatData(sizeof format, &format), 0);
    EXPECT_LT(type.SetSampleSize(0), 0);
    // Only the major type was accepted above, so the type is still incomplete.
    EXPECT_FALSE(type.IsComplete());

    // Each rate from 5 to 15 must come back from FrameRate after passing through the header's
    // truncated frame time.
    for (int rate = 5; rate <= 15; ++rate) {
        const MediaType complete = CompleteType(rate);
        EXPECT_TRUE(complete.IsComplete());
        EXPECT_EQ(complete.FrameRate(), rate);
    }
}

TEST(CompressorCollection, FindsTheTwoNamesAndSelectsByIndex) {
    CompressorCollection collection;
    // 99 is neither a valid index nor -1, so the checks below show whether Find wrote the index.
    std::int32_t index = 99;
    ASSERT_EQ(collection.Find(kXvidCompressorName, &index), kMediaOk);
    ASSERT_GE(index, 0);
    ASSERT_EQ(collection.Select(index), kMediaOk);
    ASSERT_TRUE(collection.Selected());
    EXPECT_EQ(collection.Selected()->codec, VideoCodec::kMpeg4Part2);
    EXPECT_EQ(collection.Selected()->fourCC, 0x44495658u);  // "XVID"

    ASSERT_EQ(collection.Find(kDiv3CompressorName, &index), kMediaOk);
    ASSERT_EQ(collection.Select(index), kMediaOk);
    EXPECT_EQ(collection.Selected()->codec, VideoCodec::kMsMpeg4V3);
    EXPECT_EQ(collection.Selected()->fourCC, 0x33564944u);  // "DIV3"

    // An unknown name is not an error: Find succeeds and reports -1.
    EXPECT_EQ(collection.Find("@device:cm:{33D9A760-90C8-11D0-BD43-00A0C911CE86}\\h264", &index),
              kMediaOk);
    EXPECT_EQ(index, -1);
    EXPECT_LT(collection.Find("", &index), 0);
    EXPECT_LT(collection.Find(kXvidCompressorName, nullptr), 0);
    // Select accepts only 0 to Count() - 1.
    EXPECT_LT(collection.Select(-1), 0);
    EXPECT_LT(collection.Select(collection.Count()), 0);
}

TEST(MediaSample, TimesJoinTheirHalvesAndDataMustFill) {
    MediaSample sample(16);
    // 0x1_0000_0005 to 0x1_0000_0009: the low halves carry the sign bit too.
    EXPECT_EQ(sample.SetTime(1, 5, 1, 9), kMediaOk);
    EXPECT_EQ(sample.StartTime(), 0x100000005);
    EXPECT_EQ(sample.StopTime(), 0x100000009);
    // The low half is taken as unsigned, so -1 becomes 0xFFFFFFFF rather than being sign-extended.
    EXPECT_EQ(JoinHalves(0, -1), 0xFFFFFFFF);
    // A stop equal to the start is refused, and so is a negative high half.
    EXPECT_LT(sample.SetTime(0, 10, 0, 10), 0);
    EXPECT_LT(sample.SetTime(-1, 0, 0, 10), 0);
    EXPECT_EQ(sample.SetMediaTime(0, 3, 0, 4), kMediaOk);
    EXPECT_EQ(sample.MediaStart(), 3);
    EXPECT_EQ(sample.MediaStop(), 4);
    EXPECT_FALSE(sample.IsSyncPoint());
    EXPECT_EQ(sample.SetSyncPoint(true), kMediaOk);
    EXPECT_TRUE(sample.IsSyncPoint());
    EXPECT_FALSE(sample.HasData());
    const std::uint8_t bytes[16] = {1, 2, 3};
    // The data must fill the whole 16-byte buffer, so 15 bytes are refused.
    EXPECT_LT(sample.SetData(15, bytes), 0);
    EXPECT_EQ(sample.SetData(16, bytes), kMediaOk);
    EXPECT_EQ(sample.Data()[2], 3);
    EXPECT_TRUE(sample.HasData());
    // Reset clears both the data and the sync flag.
    sample.Reset();
    EXPECT_FALSE(sample.HasData());
    EXPECT_FALSE(sample.IsSyncPoint());
}

class SampleSourceTest : public ::testing::Test {
protected:
    // The source gets a pool of two buffers, which the queue tests below rely on.
    SampleSourceTest() : source(2) {}
    void SetUp() override {
        ASSERT_EQ(source.SetMediaType(CompleteType()), kMediaOk);
        source.Open();
    }
    // Leases a buffer without waiting and fills it whole with the byte frame, timed frame × 10 to
    // frame × 10 + 10.
    SampleLease FilledSample(std::int64_t frame) {
        SampleLease sample;
        EXPECT_EQ(source.GetSampleBuffer(0, &sample), kMediaOk);
        std::vector<std::uint8_t> bits(kRecordFrameBytes, std::uint8_t(frame));
        EXPECT_EQ(sample->SetTime(0, std::int32_t(frame * 10), 0, std::int32_t(frame * 10 + 10)),
                  kMediaOk);
        EXPECT_EQ(sample->SetData(kRecordFrameBytes, bits.data()), kMediaOk);
        return sample;
    }
    SampleSource source;
};

TEST_F(SampleSourceTest, RefusesAnIncompleteTypeAndBuffersBeforeItRuns) {
    SampleSource idle;
    // A source that was never given a type or opened refuses to hand out buffers.
    EXPECT_LT(idle.SetMediaType(MediaType{}), 0);
    SampleLease sample;
    EXPECT_EQ(idle.GetSampleBuffer(0, &sample), kMediaWrongState);
}

TEST_F(SampleSourceTest, ThePoolBoundsTheQueueAndTheWaitEndsAtItsTimeOut) {
    SampleLease first = FilledSample(0);
    SampleLease second = FilledSample(1);
    SampleLease third;
    // Both buffers are leased, so a third request waits its 20 ms and times out.
    EXPECT_EQ(source.GetSampleBuffer(20, &third), kMediaTimedOut);
    // Delivering empties the lease, but the delivered buffer stays queued because no writer takes
    // it; only releasing the undelivered second lease frees a buffer.
    EXPECT_EQ(source.DeliverSample(0, first), kMediaOk);
    EXPECT_FALSE(first);
    // Dropping an undelivered lease returns its buffer.
    second.reset();
    EXPECT_EQ(source.GetSampleBuffer(0, &third), kMediaOk);
}

TEST_F(SampleSourceTest, DeliversInOrderAndRefusesUnfilledSamples) {
    SampleLease empty;
    ASSERT_EQ(source.GetSampleBuffer(0, &empty), kMediaOk);
    // An unfilled sample is refused and stays leased, so it is reset to return its buffer.
    EXPECT_EQ(source.DeliverSample(0, empty), kMediaInvalidArgument);
    empty.reset();

    // The writer runs until TakeNext reports the end; Recycle is what frees the buffers, since six
    // frames must pass through a pool of two.
    std::thread writer([this] {
        MediaSample* sample = nullptr;
        std::int64_t expected = 0;
        while (source.TakeNext(&sample)) {
            EXPECT_EQ(sample->StartTime(), expected * 10);
            EXPECT_EQ(sample->Data()[0], std::uint8_t(expected));
            ++expected;
            source.Recycle(sample);
        }
        EXPECT_EQ(expected, 6);
    });
    for (int frame = 0; frame < 6; ++frame) {
        SampleLease sample;
        ASSERT_EQ(source.GetSampleBuffer(2000, &sample), kMediaOk);
        std::vector<std::uint8_t> bits(kRecordFrameBytes, std::uint8_t(frame));
        sample->SetTime(0, frame * 10, 0, frame * 10 + 10);
        sample->SetData(kRecordFrameBytes, bits.data());
        ASSERT_EQ(source.DeliverSample(2000, sample), kMediaOk);
    }
    // The end of the stream waits up to 2000 ms for the writer to drain the queue, after which
    // TakeNext returns false and the thread ends.
    EXPECT_EQ(source.DeliverEndOfStream(2000), kMediaOk);
    writer.join();
}

TEST_F(SampleSourceTest, AFailedWriterMakesEveryCallFailAtOnce) {
    SampleLease held = FilledSample(0);
    // Fail puts the source into the failed state that every later call checks first.
    source.Fail();
    SampleLease sample;
    // However long the caller would wait, it learns of the failure at once.
    EXPECT_EQ(source.GetSampleBuffer(60'000, &sample), kMediaWriteFailed);
    // A sample filled while the writer failed is dropped quietly.
    EXPECT_EQ(source.DeliverSample(0, held), kMediaOk);
    EXPECT_FALSE(held);
    EXPECT_EQ(source.DeliverEndOfStream(60'000), kMediaWriteFailed);
}

TEST_F(SampleSourceTest, EndOfStreamTimesOutWhileTheWriterIsStuck) {
    SampleLease sample = FilledSample(0);
    ASSERT_EQ(source.DeliverSample(0, sample), kMediaOk);
    // With no writer taking the queued sample, the wait for the end times out, yet the end is
    // still recorded.
    EXPECT_EQ(source.DeliverEndOfStream(20), kMediaTimedOut);
    // After the end no more buffers are handed out.
    SampleLease late;
    EXPECT_EQ(source.GetSampleBuffer(0, &late), kMediaWrongState);
    MediaSample* taken = nullptr;
    // The sample queued before the end can still be taken, and only after that does TakeNext
    // report the end.
    ASSERT_TRUE(source.TakeNext(&taken));
    source.Recycle(taken);
    EXPECT_FALSE(source.TakeNext(&taken));
}

}  // namespace
}  // namespace zvp::recording
