#include "recording/avi_file_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "recording/video_format.h"

namespace zvp::recording {
namespace {

constexpr int kIoBufferBytes = 256 * 1024;
// A key frame every ten seconds keeps seeking usable without spending much on
// pictures of a page that hardly changes.
constexpr int kKeyFrameSeconds = 10;

struct CodecContextFree {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScalerFree {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};
struct IoContextFree {
    void operator()(AVIOContext* io) const {
        if (io != nullptr) {
            av_freep(&io->buffer);
        }
        avio_context_free(&io);
    }
};
struct FormatContextFree {
    void operator()(AVFormatContext* format) const { avformat_free_context(format); }
};

#if LIBAVFORMAT_VERSION_MAJOR >= 61
int WriteToSink(void* opaque, const std::uint8_t* data, int size) {
#else
int WriteToSink(void* opaque, std::uint8_t* data, int size) {
#endif
    static_cast<FileSink*>(opaque)->Write(data, static_cast<std::size_t>(size));
    return size;
}

std::int64_t SeekInSink(void* opaque, std::int64_t offset, int whence) {
    auto* sink = static_cast<FileSink*>(opaque);
    if (whence & AVSEEK_SIZE) {
        return sink->LogicalSize();
    }
    return sink->Seek(offset, whence & ~AVSEEK_FORCE);
}

AVCodecID CodecIdOf(VideoCodec codec) {
    // FFmpeg calls the MS-MPEG-4 v3 encoder "msmpeg4": look it up by id.
    return codec == VideoCodec::kMpeg4Part2 ? AV_CODEC_ID_MPEG4 : AV_CODEC_ID_MSMPEG4V3;
}

}  // namespace

struct AviFileWriter::Impl {
    std::unique_ptr<FileSink> sink;
    std::unique_ptr<AVIOContext, IoContextFree> io;
    std::unique_ptr<AVFormatContext, FormatContextFree> format;
    std::unique_ptr<AVCodecContext, CodecContextFree> encoder;
    std::unique_ptr<SwsContext, ScalerFree> scaler;
    std::unique_ptr<AVFrame, FrameFree> picture;
    std::unique_ptr<AVPacket, PacketFree> packet;
    AVStream* stream = nullptr;
    AVRational frameTime{1, 15};
};

AviFileWriter::AviFileWriter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

AviFileWriter::~AviFileWriter() {
    Finish();
}

MediaStatus AviFileWriter::Open(const std::filesystem::path& path,
                                const AviStreamSettings& settings,
                                std::unique_ptr<AviFileWriter>* writer) {
    if (writer == nullptr || settings.frameRate <= 0) {
        return kMediaInvalidArgument;
    }
    auto impl = std::make_unique<Impl>();
    impl->frameTime = AVRational{1, settings.frameRate};
    impl->sink = FileSink::Create(path, settings.fileSizeLimit);
    if (!impl->sink) {
        return kMediaWriteFailed;
    }
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferBytes));
    if (buffer == nullptr) {
        return kMediaOutOfMemory;
    }
    impl->io.reset(avio_alloc_context(buffer, kIoBufferBytes, 1, impl->sink.get(), nullptr,
                                      WriteToSink, SeekInSink));
    if (!impl->io) {
        av_free(buffer);
        return kMediaOutOfMemory;
    }
    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, "avi", nullptr) < 0) {
        return kMediaOutOfMemory;
    }
    impl->format.reset(format);
    format->pb = impl->io.get();
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    impl->stream = avformat_new_stream(format, nullptr);
    impl->packet.reset(av_packet_alloc());
    if (impl->stream == nullptr || !impl->packet) {
        return kMediaOutOfMemory;
    }
    impl->stream->time_base = impl->frameTime;
    impl->stream->avg_frame_rate = AVRational{settings.frameRate, 1};
    AVCodecParameters* parameters = impl->stream->codecpar;

    if (settings.compressor) {
        const Compressor& compressor = *settings.compressor;
        const AVCodec* codec = avcodec_find_encoder(CodecIdOf(compressor.codec));
        if (codec == nullptr) {
            return kMediaEncoderFailed;
        }
        impl->encoder.reset(avcodec_alloc_context3(codec));
        if (!impl->encoder) {
            return kMediaOutOfMemory;
        }
        AVCodecContext* encoder = impl->encoder.get();
        encoder->width = kRecordWidth;
        encoder->height = kRecordHeight;
        encoder->pix_fmt = AV_PIX_FMT_YUV420P;
        encoder->time_base = impl->frameTime;
        encoder->framerate = AVRational{settings.frameRate, 1};
        encoder->codec_tag = compressor.fourCC;
        encoder->gop_size = settings.frameRate * kKeyFrameSeconds;
        encoder->max_b_frames = 0;
        encoder->flags |= AV_CODEC_FLAG_QSCALE;
        encoder->global_quality = FF_QP2LAMBDA * compressor.quantizer;
        encoder->thread_count = settings.encoderThreads > 0 ? settings.encoderThreads : 1;
        if (avcodec_open2(encoder, codec, nullptr) < 0 ||
            avcodec_parameters_from_context(parameters, encoder) < 0) {
            return kMediaEncoderFailed;
        }
        impl->picture.reset(av_frame_alloc());
        if (!impl->picture) {
            return kMediaOutOfMemory;
        }
        AVFrame* picture = impl->picture.get();
        picture->format = AV_PIX_FMT_YUV420P;
        picture->width = kRecordWidth;
        picture->height = kRecordHeight;
        if (av_frame_get_buffer(picture, 0) < 0) {
            return kMediaOutOfMemory;
        }
        impl->scaler.reset(sws_getContext(kRecordWidth, kRecordHeight, AV_PIX_FMT_BGR24,
                                          kRecordWidth, kRecordHeight, AV_PIX_FMT_YUV420P,
                                          SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!impl->scaler) {
            return kMediaEncoderFailed;
        }
    } else {
        parameters->codec_type = AVMEDIA_TYPE_VIDEO;
        parameters->codec_id = AV_CODEC_ID_RAWVIDEO;
        parameters->codec_tag = 0;
        parameters->format = AV_PIX_FMT_BGR24;
        parameters->width = kRecordWidth;
        parameters->height = kRecordHeight;
        parameters->bits_per_coded_sample = 24;
        parameters->bit_rate = std::int64_t{kRecordFrameBytes} * 8 * settings.frameRate;
    }

    // Raw frames go into the file as they come, bottom-up, as a BI_RGB
    // bitmap with a positive height describes them.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "flipped_raw_rgb", "1", 0);
    const int headerResult = avformat_write_header(format, &options);
    av_dict_free(&options);
    if (headerResult < 0) {
        return kMediaWriteFailed;
    }
    avio_flush(format->pb);
    impl->sink->Commit();
    if (impl->sink->Failed()) {
        return kMediaWriteFailed;
    }
    writer->reset(new AviFileWriter(std::move(impl)));
    return kMediaOk;
}

MediaStatus AviFileWriter::Mux(AVPacket* packet) {
    packet->stream_index = impl_->stream->index;
    av_packet_rescale_ts(packet, impl_->frameTime, impl_->stream->time_base);
    const int result = av_write_frame(impl_->format.get(), packet);
    avio_flush(impl_->format->pb);
    if (result < 0 || impl_->sink->Failed()) {
        failed_ = true;
        return kMediaWriteFailed;
    }
    impl_->sink->Commit();
    return kMediaOk;
}

MediaStatus AviFileWriter::Encode(AVFrame* frame) {
    if (avcodec_send_frame(impl_->encoder.get(), frame) < 0) {
        failed_ = true;
        return kMediaEncoderFailed;
    }
    AVPacket* packet = impl_->packet.get();
    for (;;) {
        const int result = avcodec_receive_packet(impl_->encoder.get(), packet);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) {
            return kMediaOk;
        }
        if (result < 0) {
            failed_ = true;
            return kMediaEncoderFailed;
        }
        const MediaStatus muxed = Mux(packet);
        av_packet_unref(packet);
        if (MediaFailed(muxed)) {
            return muxed;
        }
    }
}

MediaStatus AviFileWriter::WriteFrame(const std::uint8_t* bottomUpBgr, std::int64_t startTime) {
    if (bottomUpBgr == nullptr || startTime < 0) {
        return kMediaInvalidArgument;
    }
    if (failed_ || finished_) {
        return kMediaWrongState;
    }
    // Frames sit in the file at whole frame periods; a time that rounds onto
    // the previous frame's slot takes the next one so none is dropped.
    std::int64_t pts = av_rescale_q_rnd(startTime, AVRational{1, int(kTimeUnitsPerSecond)},
                                        impl_->frameTime, AV_ROUND_NEAR_INF);
    if (pts <= lastPts_) {
        pts = lastPts_ + 1;
    }
    lastPts_ = pts;

    MediaStatus status = kMediaOk;
    if (impl_->encoder) {
        AVFrame* picture = impl_->picture.get();
        if (av_frame_make_writable(picture) < 0) {
            return kMediaOutOfMemory;
        }
        constexpr int kStride = kRecordWidth * 3;
        const std::uint8_t* topRow = bottomUpBgr + std::size_t{kStride} * (kRecordHeight - 1);
        const std::uint8_t* sourceRows[1] = {topRow};
        const int sourceStrides[1] = {-kStride};
        sws_scale(impl_->scaler.get(), sourceRows, sourceStrides, 0, kRecordHeight, picture->data,
                  picture->linesize);
        picture->pts = pts;
        picture->quality = impl_->encoder->global_quality;
        status = Encode(picture);
    } else {
        AVPacket* packet = impl_->packet.get();
        av_packet_unref(packet);
        packet->data = const_cast<std::uint8_t*>(bottomUpBgr);
        packet->size = static_cast<int>(kRecordFrameBytes);
        packet->pts = packet->dts = pts;
        packet->duration = 1;
        packet->flags |= AV_PKT_FLAG_KEY;
        status = Mux(packet);
        packet->data = nullptr;
        packet->size = 0;
    }
    return status;
}

MediaStatus AviFileWriter::Finish() {
    if (finished_) {
        return failed_ ? kMediaWriteFailed : kMediaOk;
    }
    finished_ = true;
    if (impl_->encoder && !failed_) {
        Encode(nullptr);
    }
    // The trailer also runs after a failed write: the sink lets its header
    // updates through, so the frames written so far stay playable.
    const int trailer = av_write_trailer(impl_->format.get());
    avio_flush(impl_->format->pb);
    if (trailer < 0 || impl_->sink->Failed()) {
        failed_ = true;
    }
    impl_->format->pb = nullptr;
    impl_->io.reset();
    impl_->sink.reset();
    return failed_ ? kMediaWriteFailed : kMediaOk;
}

}  // namespace zvp::recording
