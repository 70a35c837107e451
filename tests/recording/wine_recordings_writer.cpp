// Records a short stamped clip in each compression with the recorder thread as
// the program runs it, on the FFmpeg build the program ships, into the folder
// given; next to each file it writes the number of frames the recorder
// delivered. It also writes an uncompressed file past 1 GB straight through
// the convert object (the recorder would take minutes at 15 frames a second),
// which only plays to its end if the file continues past its first RIFF
// chunk, and files caught between the two writes of a checkpoint, whose
// newest index (idx1 ending in padding entries; past the first RIFF, a
// standard index with room) lists a second of frames more than the headers
// count: FFmpeg must take every frame the index lists, Windows' reader every
// frame of idx1 but, past the first RIFF, only the frames the headers count
// (at most the last second is not read there). A
// native test then reads the files with FFmpeg's own tools, so that they are
// judged by a decoder other than ours.
// Usage: wine_recordings_writer FOLDER (exit status 0 when every clip was made)
#include <windows.h>

#include <oleauto.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/viewer_app.h"
#include "recording/avi_container_writer.h"
#include "recording/convert_object.h"
#include "recording/media_type.h"
#include "recording/recorder_control.h"
#include "recording/recording_settings.h"
#include "recording/sample_source.h"
#include "recording/video_format.h"
#include "tests/recording/avi_checker.h"
#include "tests/recording/avifile_frames.h"
#include "tests/recording/memory_sink.h"
#include "tests/recording/test_picture.h"

namespace {

namespace fs = std::filesystem;

struct Clip {
    const char* file;
    std::uint8_t compressionCode;
    std::int32_t frameRate;
};

constexpr DWORD kClipMs = 2000;
constexpr DWORD kPaintPeriodMs = 40;
// 1200 frames of 983,040 bytes: about 1.18 GB, past the 1 GB where an AVI
// must go on in OpenDML extension chunks.
constexpr int kLargeFileFrames = 1200;

// Records one clip while pictures with camera grain arrive as live video
// would; the number of frames delivered, or -1 when it could not record.
long long RecordClip(const fs::path& file, const Clip& clip) {
    ViewerApp app;
    app.compressionCode = clip.compressionCode;
    app.frameRate = clip.frameRate;
    app.timeStampOn = 1;
    app.captionOn = 1;
    // "문서 카메라" in the Korean code page.
    const char caption[] = "\xB9\xAE\xBC\xAD \xC4\xAB\xB8\xDE\xB6\xF3";
    std::memcpy(app.captionText, caption, sizeof caption);
    app.outputFileName = SysAllocString(file.wstring().c_str());
    std::vector<std::uint8_t> pictures[2];
    if (!StartRecorder(app)) {
        SysFreeString(app.outputFileName);
        return -1;
    }
    const DWORD started = GetTickCount();
    for (int number = 0; GetTickCount() - started < kClipMs; ++number) {
        std::vector<std::uint8_t>& next = pictures[number % 2];
        next = zvp::recording::testing::MakeTestPicture(number, true);
        {
            zvp::ui::CriticalSectionLock lock(app.frameLock);
            app.recordFrame = next.data();
        }
        Sleep(kPaintPeriodMs);
    }
    StopRecorder(app);
    const long long frames = app.framesDelivered;
    SysFreeString(app.outputFileName);
    app.outputFileName = nullptr;
    return frames;
}

// Writes frames uncompressed frames at 15 a second through the convert
// object as fast as it takes them; false when any step fails.
bool WriteLargeFile(const fs::path& file, int frames) {
    using namespace zvp::recording;
    const VideoInfoHeader format = MakeRecordingFormat(15);
    MediaType type;
    ConvertObject convert;
    auto source = std::make_shared<SampleSource>();
    if (MediaFailed(type.SetMajorType(kMediaTypeVideo)) ||
        MediaFailed(type.SetSubtype(kMediaSubtypeRgb24)) ||
        MediaFailed(type.SetFormatType(kFormatTypeVideoInfo)) ||
        MediaFailed(type.SetFormatData(sizeof format, &format)) ||
        MediaFailed(type.SetFixedSizeSamples(true)) ||
        MediaFailed(type.SetSampleSize(kRecordFrameBytes)) ||
        MediaFailed(source->SetMediaType(type)) || MediaFailed(convert.SetSourceObject(source)) ||
        MediaFailed(convert.SetTargetFile(file)) || MediaFailed(convert.StartConvert())) {
        return false;
    }
    std::vector<std::vector<std::uint8_t>> pictures;
    for (int n = 0; n < 15; ++n) {
        pictures.push_back(testing::MakeTestPicture(n));
    }
    for (int n = 0; n < frames; ++n) {
        SampleLease sample;
        if (MediaFailed(source->GetSampleBuffer(10'000, &sample))) {
            return false;
        }
        const std::int64_t from = n * format.avgTimePerFrame;
        const std::int64_t to = from + format.avgTimePerFrame;
        if (MediaFailed(sample->SetTime(
                static_cast<std::int32_t>(from >> 32), static_cast<std::int32_t>(from),
                static_cast<std::int32_t>(to >> 32), static_cast<std::int32_t>(to))) ||
            MediaFailed(sample->SetMediaTime(0, n, 0, n + 1)) ||
            MediaFailed(sample->SetSyncPoint(true)) ||
            MediaFailed(sample->SetData(kRecordFrameBytes,
                                        pictures[static_cast<std::size_t>(n % 15)].data())) ||
            MediaFailed(source->DeliverSample(10'000, sample))) {
            return false;
        }
    }
    return !MediaFailed(source->DeliverEndOfStream(60'000)) && !MediaFailed(convert.StopConvert());
}

struct WindowFile {
    const char* file;
    bool openDml;
    std::uint64_t riffLimit;
    std::uint64_t gapBytes;
};

// Writes uncompressed frames at 15 a second until the file is in the state
// between a checkpoint's index write and its header write (in the first RIFF
// after its first checkpoint, or in an OpenDML one), and keeps that state;
// the frames its indexes list, or -1 when it never got there.
long long WriteCheckpointWindowFile(const fs::path& file, const WindowFile& window,
                                    long long* countedFrames) {
    using namespace zvp::recording;
    testing::MemorySink sink;
    sink.dieWhen = [&window](const std::vector<std::uint8_t>& bytes) {
        const testing::AviCheck check = testing::CheckAvi(bytes);
        const bool inPlace = window.openDml
                                 ? check.openDml
                                 : check.mainHeaderFrames > 0 && check.idx1PaddingEntries > 0;
        return check.Whole() && check.indexedBeyondCounts > 0 && inPlace;
    };
    AviVideoStream stream;
    stream.width = 640;
    stream.height = 512;
    stream.frameRate = 15;
    AviContainerWriter writer(sink, stream, window.riffLimit, AviRoom{window.gapBytes, 64, 64});
    if (!writer.Start()) {
        return -1;
    }
    for (int n = 0; n < 90 && !sink.died; ++n) {
        const std::vector<std::uint8_t> picture = testing::MakeTestPicture(n);
        writer.AddFrame(picture.data(), static_cast<std::uint32_t>(picture.size()), true);
    }
    if (!sink.died) {
        return -1;
    }
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(sink.file.data()),
               static_cast<std::streamsize>(sink.file.size()));
    const testing::AviCheck check = testing::CheckAvi(sink.file);
    *countedFrames = static_cast<long long>(check.indexedFrames - check.indexedBeyondCounts);
    return static_cast<long long>(check.indexedFrames);
}

// The file is whole by our checker and Windows' own AVI reader gives it the
// frames it was handed (or aviFileFrames); says why not otherwise.
bool ReadsWhole(const fs::path& file, long long frames, long long aviFileFrames = -1) {
    const zvp::recording::testing::AviCheck check = zvp::recording::testing::CheckAviFile(file);
    const zvp::recording::testing::AviFileReading reading =
        zvp::recording::testing::ReadWithAviFile(file);
    std::printf("%s: checker %s, %zu frames indexed in %zu RIFFs; AVIFile 0x%08lX, %ld frames\n",
                file.filename().string().c_str(), check.Whole() ? "whole" : check.fault.c_str(),
                check.indexedFrames, check.riffs, static_cast<unsigned long>(reading.hresult),
                reading.frames);
    return check.Whole() && check.trailingBytes == 0 &&
           check.indexedFrames == static_cast<std::size_t>(frames) && reading.hresult == 0 &&
           reading.frames == (aviFileFrames < 0 ? frames : aviFileFrames);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: wine_recordings_writer FOLDER\n");
        return 2;
    }
    const fs::path folder = fs::absolute(argv[1]);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
    const Clip clips[] = {{"xvid.avi", zvp::recording::kMpeg4HighQuality, 15},
                          {"div3.avi", zvp::recording::kMpeg4LowQuality, 10},
                          {"uncompressed.avi", zvp::recording::kNoCompression, 15}};
    int failures = 0;
    for (const Clip& clip : clips) {
        const fs::path file = folder / clip.file;
        const long long frames = RecordClip(file, clip);
        std::printf("%s: %lld frames at %d per second\n", clip.file, frames, clip.frameRate);
        if (frames <= 0 || !fs::exists(file) || !ReadsWhole(file, frames)) {
            ++failures;
            continue;
        }
        std::ofstream(fs::path(file).replace_extension(".frames")) << frames << '\n';
    }
    const fs::path large = folder / "large.avi";
    if (WriteLargeFile(large, kLargeFileFrames) && ReadsWhole(large, kLargeFileFrames)) {
        std::printf("large.avi: %d frames, %llu bytes\n", kLargeFileFrames,
                    static_cast<unsigned long long>(fs::file_size(large)));
        std::ofstream(fs::path(large).replace_extension(".frames")) << kLargeFileFrames << '\n';
    } else {
        std::printf("large.avi: failed\n");
        ++failures;
    }
    // Frames of 983,040 bytes: a 40 MB gap holds the first RIFF's second
    // checkpoint; a 24 MB RIFF limit with 8 MB gaps takes the file into
    // OpenDML before its second checkpoint.
    const WindowFile windows[] = {{"checkpoint_window.avi", false,
                                   zvp::recording::AviContainerWriter::kDefaultRiffLimit, 40 << 20},
                                  {"checkpoint_window_odml.avi", true, 24 << 20, 8 << 20}};
    for (const WindowFile& window : windows) {
        const fs::path file = folder / window.file;
        long long counted = 0;
        const long long frames = WriteCheckpointWindowFile(file, window, &counted);
        if (frames > 0 && ReadsWhole(file, frames, window.openDml ? counted : frames)) {
            std::ofstream(fs::path(file).replace_extension(".frames")) << frames << '\n';
        } else {
            std::printf("%s: failed\n", window.file);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
