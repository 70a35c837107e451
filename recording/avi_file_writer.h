// Writes one video stream into an AVI file with libavformat's avi muxer
// (OpenDML past 1 GB), either as the uncompressed bottom-up BGR frames or
// through one of the compressors, converting each frame to YUV 4:2:0 first.
// The stream's rate is the recording's frame rate; each frame is placed at the
// time it is given.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "recording/compressor_collection.h"
#include "recording/file_sink.h"
#include "recording/media_status.h"

struct AVFrame;
struct AVPacket;

namespace zvp::recording {

struct AviStreamSettings {
    std::int32_t frameRate = 15;
    std::optional<Compressor> compressor;  // none: uncompressed RGB24
    int encoderThreads = 1;
    std::uint64_t fileSizeLimit = FileSink::kNoSizeLimit;
};

class AviFileWriter {
public:
    static MediaStatus Open(const std::filesystem::path& path, const AviStreamSettings& settings,
                            std::unique_ptr<AviFileWriter>* writer);
    ~AviFileWriter();
    AviFileWriter(const AviFileWriter&) = delete;
    AviFileWriter& operator=(const AviFileWriter&) = delete;

    // bottomUpBgr: 640 x 512 x 3 bytes, last row first. startTime in 100-ns
    // units from the start of the recording.
    MediaStatus WriteFrame(const std::uint8_t* bottomUpBgr, std::int64_t startTime);
    // Drains the encoder and closes the file. After a failed write it still
    // closes what was written so that it plays; it then reports the failure.
    MediaStatus Finish();

private:
    struct Impl;
    explicit AviFileWriter(std::unique_ptr<Impl> impl);
    MediaStatus Mux(AVPacket* packet);
    MediaStatus Encode(AVFrame* frame);

    std::unique_ptr<Impl> impl_;
    std::int64_t lastPts_ = -1;
    bool failed_ = false;
    bool finished_ = false;
};

}  // namespace zvp::recording
