// Writes the samples of a sample source into an AVI file on a writer thread of
// its own, with the compressor chosen in its collection (or none). The
// recorder sets it up, starts it, feeds the source and stops it; a write that
// fails (disk full, file too large) makes the source refuse further buffers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <thread>

#include "recording/avi_file_writer.h"
#include "recording/file_sink.h"
#include "recording/compressor_collection.h"
#include "recording/media_status.h"
#include "recording/sample_source.h"

namespace zvp::recording {

struct ConvertOptions {
    // One 640 x 512 stream at 15 frames per second takes a few per cent of one
    // core; more encoder threads would only compete with live video.
    int encoderThreads = 1;
    // The file may not grow past this size, as on a nearly full volume.
    std::uint64_t fileSizeLimit = FileSink::kNoSizeLimit;
    // Where the file's first RIFF ends and the OpenDML extension begins.
    std::uint64_t riffLimit = AviContainerWriter::kDefaultRiffLimit;
};

class ConvertObject {
public:
    explicit ConvertObject(ConvertOptions options = {});
    // A conversion still running is stopped and its file closed.
    ~ConvertObject();
    ConvertObject(const ConvertObject&) = delete;
    ConvertObject& operator=(const ConvertObject&) = delete;

    MediaStatus GetVideoCompressors(CompressorCollection** collection);
    MediaStatus SetSourceObject(std::shared_ptr<SampleSource> source);
    // Creates the file, so that one that cannot be written is reported here.
    MediaStatus SetTargetFile(const std::filesystem::path& path);
    // Creates the file and starts the writer thread.
    MediaStatus StartConvert();
    // Waits for the writer to write what was delivered and closes the file.
    MediaStatus StopConvert();

private:
    void WriteSamples();
    // A target created but never recorded into is removed again.
    void DropUnusedTarget();

    ConvertOptions options_;
    CompressorCollection compressors_;
    std::shared_ptr<SampleSource> source_;
    std::filesystem::path target_;
    std::unique_ptr<FileSink> targetFile_;
    std::unique_ptr<AviFileWriter> writer_;
    std::thread writerThread_;
    MediaStatus writerStatus_ = kMediaOk;
};

}  // namespace zvp::recording
