// Writes one video stream into an AVI file through our crash-safe container
// writer, either as the uncompressed bottom-up BGR frames or through one of
// the compressors, converting each frame to YUV 4:2:0 first. The stream's rate
// is the recording's frame rate; each frame is placed at the time it is given.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "recording/avi_container_writer.h"
#include "recording/avi_sink.h"
#include "recording/compressor_collection.h"
#include "recording/media_status.h"

struct AVFrame;
struct AVPacket;

namespace zvp::recording {

struct AviStreamSettings {
    std::int32_t frameRate = 15;
    std::optional<Compressor> compressor;  // none: uncompressed RGB24
    int encoderThreads = 1;
    // Where the first RIFF ends and the OpenDML extension begins.
    std::uint64_t riffLimit = AviContainerWriter::kDefaultRiffLimit;
};

class AviFileWriter {
public:
    static MediaStatus Open(std::unique_ptr<AviSink> sink, const AviStreamSettings& settings,
                            std::unique_ptr<AviFileWriter>* writer);
    ~AviFileWriter();
    AviFileWriter(const AviFileWriter&) = delete;
    AviFileWriter& operator=(const AviFileWriter&) = delete;

    // bottomUpBgr: 640 x 512 x 3 bytes, last row first. startTime in 100-ns
    // units from the start of the recording.
    MediaStatus WriteFrame(const std::uint8_t* bottomUpBgr, std::int64_t startTime);
    // Drains the encoder and writes the last checkpoint. After a failed write
    // the file already holds every frame that fitted; it reports the failure.
    MediaStatus Finish();

private:
    struct Impl;
    explicit AviFileWriter(std::unique_ptr<Impl> impl);
    MediaStatus Store(const std::uint8_t* data, std::uint32_t size, std::int64_t pts, bool key);
    MediaStatus Encode(AVFrame* frame);

    std::unique_ptr<Impl> impl_;
    std::int64_t lastPts_ = -1;
    std::int64_t nextSlot_ = 0;
    bool failed_ = false;
    bool finished_ = false;
};

}  // namespace zvp::recording
