// Real recordings through the media layer, set up in the order the recorder
// uses: uncompressed, XVID and DIV3 files checked by their headers (both
// builds) and, natively, by FFmpeg's own tools: codec, size, rate, frame count
// and a decode to the last frame; a full disk cuts a recording short and
// leaves a playable file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "recording/compressor_collection.h"
#include "recording/convert_object.h"
#include "recording/media_type.h"
#include "recording/recording_settings.h"
#include "recording/sample_source.h"
#include "recording/video_format.h"
#include "tests/recording/avi_checker.h"
#include "tests/recording/avi_summary.h"
#include "tests/recording/decoded_frames.h"
#include "tests/recording/test_picture.h"

namespace zvp::recording {
namespace {

namespace fs = std::filesystem;

// Outcome of each step Record reached. Because Record returns early, statuses of steps never run
// stay kMediaOk. delivered counts the frames handed over before the first refused buffer.
struct RecordResult {
    MediaStatus target = kMediaOk;
    MediaStatus start = kMediaOk;
    int delivered = 0;
    MediaStatus firstFailure = kMediaOk;  // of GetSampleBuffer
    MediaStatus endOfStream = kMediaOk;
    MediaStatus stop = kMediaOk;
};

// Records frames pictures at frameRate the way the recorder does: frame n at
// [n, n + 1) periods, stopping at the first sample buffer refused.
RecordResult Record(const fs::path& path, std::uint8_t compressionCode, std::int32_t frameRate,
                    int frames, ConvertOptions options = {}) {
    RecordResult result;
    MediaType type;
    // Its avgTimePerFrame is the period used for every sample's start and stop time below.
    const VideoInfoHeader format = MakeRecordingFormat(frameRate);
    type.SetMajorType(kMediaTypeVideo);
    type.SetSubtype(kMediaSubtypeRgb24);
    type.SetFormatType(kFormatTypeVideoInfo);
    ConvertObject convert(options);
    // When CompressorNameFor gives no name, no compressor is selected and the convert object keeps
    // its own setting.
    if (const char* name = CompressorNameFor(compressionCode)) {
        CompressorCollection* collection = nullptr;
        std::int32_t index = -1;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void.
        EXPECT_EQ(convert.GetVideoCompressors(&collection), kMediaOk);
        EXPECT_EQ(collection->Find(name, &index), kMediaOk);
        EXPECT_EQ(collection->Select(index), kMediaOk);
    }
    type.SetFormatData(sizeof format, &format);
    type.SetFixedSizeSamples(true);
    type.SetSampleSize(kRecordFrameBytes);
    // The source is shared with the convert object. Record keeps its own pointer to request
    // buffers and deliver samples through it.
    auto source = std::make_shared<SampleSource>();
    EXPECT_EQ(source->SetMediaType(type), kMediaOk);
    EXPECT_EQ(convert.SetSourceObject(source), kMediaOk);
    // A refused target is stored and returned before StartConvert, so start stays kMediaOk.
    // AnUnwritableTargetIsRefusedWhenItIsSet relies on this.
    result.target = convert.SetTargetFile(path);
    if (MediaFailed(result.target)) {
        return result;
    }
    result.start = convert.StartConvert();
    if (MediaFailed(result.start)) {
        return result;
    }
    std::int64_t time = 0;
    for (int n = 0; n < frames; ++n) {
        SampleLease sample;
        const MediaStatus got = source->GetSampleBuffer(2000, &sample);
        if (MediaFailed(got)) {
            // With a file size limit, or on a full volume, this is where kMediaWriteFailed shows
            // up.
            result.firstFailure = got;
            // The recorder gives up here and releases everything.
            return result;
        }
        const std::vector<std::uint8_t> picture = testing::MakeTestPicture(n);
        const std::int64_t stop = time + format.avgTimePerFrame;
        // Each 64-bit time goes in as a high half (shifted down 32 bits) and a low half (cast,
        // keeping the bottom 32 bits).
        EXPECT_EQ(sample->SetTime(std::int32_t(time >> 32), std::int32_t(time),
                                  std::int32_t(stop >> 32), std::int32_t(stop)),
                  kMediaOk);
        // Media time counts frames, so frame n covers [n, n + 1).
        EXPECT_EQ(sample->SetMediaTime(0, n, 0, n + 1), kMediaOk);
        EXPECT_EQ(sample->SetSyncPoint(true), kMediaOk);
        EXPECT_EQ(sample->SetData(kRecordFrameBytes, picture.data()), kMediaOk);
        EXPECT_EQ(source->DeliverSample(2000, sample), kMediaOk);
        // Each frame starts where the last stopped, so the frames abut without gaps or drift.
        time = stop;
        ++result.delivered;
    }
    // End of stream is delivered before StopConvert, the order the recorder uses.
    result.endOfStream = source->DeliverEndOfStream(2000);
    result.stop = convert.StopConvert();
    return result;
}

// Each test gets a fresh directory named after it. The directory is kept when the test failed, so
// the files can be inspected.
class AviRecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        directory = fs::temp_directory_path() / ("zvp_recording_" + std::string(info->name()));
        // Clears leftovers from an earlier run of the same test.
        fs::remove_all(directory);
        fs::create_directories(directory);
    }
    void TearDown() override {
        if (!HasFailure()) {
            fs::remove_all(directory);
        }
    }
    fs::path directory;
};

#ifndef _WIN32
// Runs a shell command and returns its standard output.
std::string RunCommand(const std::string& command) {
    std::string output;
    // If popen fails, the output stays empty. Only standard output is read unless the command
    // redirects standard error into it.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[65536];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            output.append(buffer, got);
        }
        pclose(pipe);
    }
    return output;
}

// -count_frames makes ffprobe read the stream to fill nb_read_frames. -of default=nw=1 prints bare
// key=value lines, so tests compare the whole output as one string.
std::string Probe(const fs::path& file) {
    return RunCommand(
        "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
        "stream=codec_name,codec_tag_string,width,height,r_frame_rate,nb_read_frames "
        "-of default=nw=1 '" +
        file.string() + "'");
}

// Decoding the whole file must succeed without a single complaint.
std::string DecodeErrors(const fs::path& file) {
    // -f null decodes and throws the pictures away. With -v error and 2>&1 the output holds only
    // error messages, so an empty string means a clean decode.
    return RunCommand("ffmpeg -nostdin -v error -i '" + file.string() + "' -f null - 2>&1");
}
#endif

TEST_F(AviRecordingTest, EachCompressionWritesItsCodecAtTheFrameRate) {
    struct Case {
        std::uint8_t code;
        std::int32_t rate;
        const char* handler;
        const char* probe;
    };
    // The uncompressed case's handler is never compared; only the compressed branch checks it.
    const Case cases[] = {
        {kNoCompression, 15, "\0\0\0\0",
         "codec_name=rawvideo\ncodec_tag_string=[0][0][0][0]\nwidth=640\nheight=512\n"
         "r_frame_rate=15/1\nnb_read_frames=30\n"},
        {kMpeg4HighQuality, 15, "XVID",
         "codec_name=mpeg4\ncodec_tag_string=XVID\nwidth=640\nheight=512\n"
         "r_frame_rate=15/1\nnb_read_frames=30\n"},
        {kMpeg4LowQuality, 7, "DIV3",
         "codec_name=msmpeg4v3\ncodec_tag_string=DIV3\nwidth=640\nheight=512\n"
         "r_frame_rate=7/1\nnb_read_frames=30\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.code));
        const fs::path file = directory / ("clip" + std::to_string(c.code) + ".avi");
        const RecordResult result = Record(file, c.code, c.rate, 30);
        // ASSERT, since nothing after a failed start has a file to check.
        ASSERT_EQ(result.start, kMediaOk);
        EXPECT_EQ(result.delivered, 30);
        EXPECT_EQ(result.endOfStream, kMediaOk);
        EXPECT_EQ(result.stop, kMediaOk);

        const testing::AviCheck check = testing::CheckAviFile(file);
        EXPECT_TRUE(check.Whole()) << check.fault;
        EXPECT_EQ(check.indexedFrames, 30u);
        const testing::AviSummary summary = testing::ReadAviSummary(file);
        ASSERT_TRUE(summary.valid);
        EXPECT_EQ(summary.totalFrames, 30u);
        EXPECT_EQ(summary.videoChunks, 30u);
        EXPECT_EQ(summary.width, 640u);
        EXPECT_EQ(summary.height, 512);  // positive: uncompressed rows bottom-up
        // The integer rate/scale gives frames per second, for example 15/1 → 15 and 7/1 → 7.
        EXPECT_EQ(summary.rate / summary.scale, std::uint32_t(c.rate));
        // ReadAviSummary maps a zero compression field (BI_RGB) to an empty string.
        if (c.code == kNoCompression) {
            EXPECT_EQ(summary.compression, "");
            EXPECT_EQ(summary.bitCount, 24);
        } else {
            EXPECT_EQ(summary.handler, c.handler);
            EXPECT_EQ(summary.compression, c.handler);
        }
#ifndef _WIN32
        EXPECT_EQ(Probe(file), c.probe);
        EXPECT_EQ(DecodeErrors(file), "");
#endif
    }
}

#ifndef _WIN32
TEST_F(AviRecordingTest, UncompressedFramesDecodeToThePictureGiven) {
    const fs::path file = directory / "raw.avi";
    // The select filter's comma is escaped so FFmpeg's filter parser keeps it inside eq(n,2),
    // picking the third frame.
    ASSERT_EQ(Record(file, kNoCompression, 15, 3).stop, kMediaOk);
    // FFmpeg hands frames out top row first.
    const std::string raw =
        RunCommand("ffmpeg -nostdin -v error -i '" + file.string() +
                   "' -vf 'select=eq(n\\,2)' -frames:v 1 -f rawvideo -pix_fmt bgr24 -");
    // Exactly one frame's worth of bytes, so an empty or over-long output fails here before pixels
    // are indexed.
    ASSERT_EQ(raw.size(), kRecordFrameBytes);
    const std::vector<std::uint8_t> picture = testing::MakeTestPicture(2);
    // The samples include both edges (rows 0 and 511, columns 0 and 639), so a row flip or an
    // off-by-one shows. Only the blue and red bytes are compared.
    for (int y : {0, 100, 355, 511}) {
        for (int x : {0, 50, 300, 639}) {
            const testing::Bgr expected = testing::PixelAt(picture, x, y);
            const auto* got = reinterpret_cast<const std::uint8_t*>(raw.data()) +
                              (std::size_t(y) * kRecordWidth + x) * 3;
            EXPECT_EQ(got[0], expected.b) << x << "," << y;
            EXPECT_EQ(got[2], expected.r) << x << "," << y;
        }
    }
}
#endif

// What a player shows is the picture that was recorded, within each codec's
// loss (a few levels of its quantiser on a sharp page).
TEST_F(AviRecordingTest, EachFrameDecodesCloseToThePictureGiven) {
    struct Case {
        std::uint8_t code;
        double minimumPsnr;
    };
    // PeakSignalToNoise is infinite for equal pictures. For 640 x 512 x 3 bytes, a single
    // one-level difference already drops it to about 108 dB, so 1000 demands an exact match.
    for (const Case& c :
         {Case{kNoCompression, 1000}, Case{kMpeg4HighQuality, 33}, Case{kMpeg4LowQuality, 30}}) {
        SCOPED_TRACE(int(c.code));
        const fs::path file = directory / ("decoded" + std::to_string(c.code) + ".avi");
        ASSERT_EQ(Record(file, c.code, 15, 20).stop, kMediaOk);
        // The first, a middle and the last of the 20 frames.
        for (int n : {0, 7, 19}) {
            const std::vector<std::uint8_t> decoded = testing::DecodeFrame(file, std::size_t(n));
            ASSERT_EQ(decoded.size(), kRecordFrameBytes) << "frame " << n;
            const double psnr = testing::PeakSignalToNoise(decoded, testing::MakeTestPicture(n));
            EXPECT_GE(psnr, c.minimumPsnr) << "frame " << n;
            // A neighbour frame (the moving block elsewhere) matches less well.
            if (n > 0 && c.code != kNoCompression) {
                EXPECT_LT(testing::PeakSignalToNoise(decoded, testing::MakeTestPicture(n - 1)),
                          psnr)
                    << "frame " << n;
            }
        }
    }
}

// fileSizeLimit stands in for a full disk. 2000 frames are far more than any of these limits can
// hold.
TEST_F(AviRecordingTest, AFullDiskEndsTheRecordingAndLeavesAPlayableFile) {
    struct Case {
        std::uint8_t code;
        std::uint64_t limit;
    };
    // Room for a handful of raw frames, or a few dozen compressed ones.
    for (const Case& c : {Case{kNoCompression, 5'000'000}, Case{kMpeg4HighQuality, 400'000},
                          Case{kMpeg4LowQuality, 150'000}}) {
        SCOPED_TRACE(int(c.code));
        const fs::path file = directory / ("full" + std::to_string(c.code) + ".avi");
        ConvertOptions options;
        options.fileSizeLimit = c.limit;
        const RecordResult result = Record(file, c.code, 15, 2000, options);
        ASSERT_EQ(result.start, kMediaOk);
        EXPECT_EQ(result.firstFailure, kMediaWriteFailed);
        EXPECT_LT(result.delivered, 2000);
        // The file never exceeds the limit, even though the write that failed was cut off.
        EXPECT_LE(fs::file_size(file), c.limit);

        // Whole, with its header counting exactly the frames it holds.
        const testing::AviCheck check = testing::CheckAviFile(file);
        ASSERT_TRUE(check.Whole()) << check.fault;
        // At least one frame must survive. Frames delivered just before the failure may be missing
        // from the index.
        EXPECT_GE(check.indexedFrames, 1u);
        EXPECT_LE(check.indexedFrames, std::size_t(result.delivered));
        // Nothing may follow what the checker accounts for.
        EXPECT_EQ(check.trailingBytes, 0u);
#ifndef _WIN32
        EXPECT_EQ(DecodeErrors(file), "");
        // Probe runs a second time only to show its output when the check fails.
        EXPECT_NE(Probe(file).find("nb_read_frames=" + std::to_string(check.indexedFrames)),
                  std::string::npos)
            << Probe(file);
#endif
    }
}

#ifdef __linux__
// The same on a volume that really fills up: a 3 MB tmpfs (needs root; the
// case is skipped where mounting is not allowed).
TEST_F(AviRecordingTest, ARealVolumeRunningFullEndsTheRecordingCleanly) {
    const fs::path volume = directory / "volume";
    fs::create_directories(volume);
    // Needs root and a successful mount, otherwise the test is skipped. The volume is 3 MB.
    if (geteuid() != 0 ||
        std::system(
            ("mount -t tmpfs -o size=3m zvp-test '" + volume.string() + "' 2>/dev/null").c_str()) !=
            0) {
        GTEST_SKIP() << "cannot mount a small volume here";
    }
    const fs::path file = volume / "full.avi";
    // No size limit is set, so the refusal comes from the filesystem itself when 100 raw frames
    // overflow the volume.
    const RecordResult result = Record(file, kNoCompression, 15, 100);
    EXPECT_EQ(result.firstFailure, kMediaWriteFailed);
    const testing::AviCheck check = testing::CheckAviFile(file);
    EXPECT_TRUE(check.Whole()) << check.fault;
    EXPECT_GE(check.indexedFrames, 1u);
    EXPECT_EQ(DecodeErrors(file), "");
    // Unmounting is checked last. The EXPECTs before it do not stop the test, so it is still
    // reached.
    EXPECT_EQ(std::system(("umount '" + volume.string() + "'").c_str()), 0);
}
#endif

#ifndef _WIN32
// Past the first RIFF's limit the file goes on in OpenDML extension RIFFs; a
// small limit shows it with a few raw frames, read back by FFmpeg's tools.
TEST_F(AviRecordingTest, PastTheFirstRiffTheFileGoesOnInOpenDml) {
    const fs::path file = directory / "odml.avi";
    ConvertOptions options;
    options.riffLimit = 5'000'000;  // five raw frames a RIFF
    const RecordResult result = Record(file, kNoCompression, 15, 23, options);
    ASSERT_EQ(result.stop, kMediaOk);
    const testing::AviCheck check = testing::CheckAviFile(file);
    ASSERT_TRUE(check.Whole()) << check.fault;
    EXPECT_TRUE(check.openDml);
    // 23 frames at about five a RIFF spill over several RIFFs; at least four are demanded.
    EXPECT_GE(check.riffs, 4u);
    EXPECT_EQ(check.indexedFrames, 23u);
    EXPECT_EQ(Probe(file),
              "codec_name=rawvideo\ncodec_tag_string=[0][0][0][0]\nwidth=640\nheight=512\n"
              "r_frame_rate=15/1\nnb_read_frames=23\n");
    EXPECT_EQ(DecodeErrors(file), "");
}
#endif

TEST_F(AviRecordingTest, StopBeforeAnyFrameLeavesAnEmptyValidFile) {
    const fs::path file = directory / "empty.avi";
    // With zero frames the loop never runs, and end of stream and stop follow StartConvert
    // directly.
    const RecordResult result = Record(file, kMpeg4HighQuality, 15, 0);
    EXPECT_EQ(result.endOfStream, kMediaOk);
    EXPECT_EQ(result.stop, kMediaOk);
    const testing::AviSummary summary = testing::ReadAviSummary(file);
    EXPECT_TRUE(summary.valid);
    EXPECT_EQ(summary.totalFrames, 0u);
    EXPECT_TRUE(testing::CheckAviFile(file).Whole());
}

TEST_F(AviRecordingTest, AnUnwritableTargetIsRefusedWhenItIsSet) {
    // The "missing" folder is never created, so SetTargetFile has nowhere to write.
    const RecordResult result = Record(directory / "missing" / "clip.avi", kNoCompression, 15, 1);
    EXPECT_EQ(result.target, kMediaWriteFailed);
}

}  // namespace
}  // namespace zvp::recording
