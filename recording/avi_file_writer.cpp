/*
 * Writes recorded pictures into an AVI file, either as raw bottom-up 24-bit BGR or encoded through
 * FFmpeg. Open builds the private state: a sink, a container writer and, for a compressor, an
 * encoder, a scaler and a reusable YUV frame. WriteFrame maps a start time onto a frame slot and
 * either stores the bytes directly or converts and encodes them, with Encode draining packets into
 * Store, which fills skipped slots with empty frames. Finish flushes the encoder and closes the
 * container; the destructor calls it, and the failed_ and finished_ flags refuse writes after an
 * error or after Finish.
 */
#include "recording/avi_file_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "recording/video_format.h"

namespace zvp::recording {
namespace {

// A key frame every ten seconds keeps seeking usable without spending much on
// pictures of a page that hardly changes.
constexpr int kKeyFrameSeconds = 10;

// The libav free functions take a pointer to the pointer, so these deleters adapt them for
// unique_ptr.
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

// Any codec other than kMpeg4Part2 maps to MS-MPEG-4 v3.
AVCodecID CodecIdOf(VideoCodec codec) {
    // FFmpeg calls the MS-MPEG-4 v3 encoder "msmpeg4": look it up by id.
    return codec == VideoCodec::kMpeg4Part2 ? AV_CODEC_ID_MPEG4 : AV_CODEC_ID_MSMPEG4V3;
}

}  // namespace

struct AviFileWriter::Impl {
    std::unique_ptr<AviSink> sink;
    std::unique_ptr<AviContainerWriter> container;
    std::unique_ptr<AVCodecContext, CodecContextFree> encoder;
    std::unique_ptr<SwsContext, ScalerFree> scaler;
    std::unique_ptr<AVFrame, FrameFree> picture;
    std::unique_ptr<AVPacket, PacketFree> packet;
    // Open replaces this with 1/frameRate; it is both the encoder's time base and the unit of
    // every pts and frame slot.
    AVRational frameTime{1, 15};
};

AviFileWriter::AviFileWriter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

AviFileWriter::~AviFileWriter() {
    Finish();
}

MediaStatus AviFileWriter::Open(std::unique_ptr<AviSink> sink, const AviStreamSettings& settings,
                                std::unique_ptr<AviFileWriter>* writer) {
    // Nothing is allocated before these checks; on any later failure *writer is left unset and the
    // partly built state, sink included, is freed.
    if (writer == nullptr || !sink || settings.frameRate <= 0) {
        return kMediaInvalidArgument;
    }
    auto impl = std::make_unique<Impl>();
    impl->sink = std::move(sink);
    impl->frameTime = AVRational{1, settings.frameRate};
    impl->packet.reset(av_packet_alloc());
    if (!impl->packet) {
        return kMediaOutOfMemory;
    }
    AviVideoStream stream;
    stream.width = kRecordWidth;
    stream.height = kRecordHeight;  // rows bottom-up when uncompressed
    stream.bitCount = 24;
    stream.frameRate = static_cast<std::uint32_t>(settings.frameRate);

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
        // At 15 frames a second this makes a key frame every 150 frames.
        encoder->gop_size = settings.frameRate * kKeyFrameSeconds;
        // With no B-frames, packets leave the encoder in rising pts order, which the slot walk in
        // Store follows.
        encoder->max_b_frames = 0;
        encoder->flags |= AV_CODEC_FLAG_QSCALE;
        // Fixed-quantizer encoding: a quantizer of 5 gives a global quality of 5 × FF_QP2LAMBDA.
        encoder->global_quality = FF_QP2LAMBDA * compressor.quantizer;
        encoder->thread_count = settings.encoderThreads > 0 ? settings.encoderThreads : 1;
        if (avcodec_open2(encoder, codec, nullptr) < 0) {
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
        stream.compression = compressor.fourCC;
        stream.handler = compressor.fourCC;
        // The extradata is read only after avcodec_open2, which is when the encoder fills it in.
        if (encoder->extradata != nullptr && encoder->extradata_size > 0) {
            stream.extradata.assign(encoder->extradata,
                                    encoder->extradata + encoder->extradata_size);
        }
    }

    // The container writes through the sink by reference; sink is declared before container in
    // Impl, so the container is destroyed first.
    impl->container =
        std::make_unique<AviContainerWriter>(*impl->sink, std::move(stream), settings.riffLimit);
    if (!impl->container->Start()) {
        return kMediaWriteFailed;
    }
    writer->reset(new AviFileWriter(std::move(impl)));
    return kMediaOk;
}

MediaStatus AviFileWriter::Store(const std::uint8_t* data, std::uint32_t size, std::int64_t pts,
                                 bool key) {
    AviContainerWriter& container = *impl_->container;
    // A frame slot the encoder left out keeps the previous picture on screen.
    for (; nextSlot_ < pts; ++nextSlot_) {
        if (!container.AddFrame(nullptr, 0, false)) {
            failed_ = true;
            return kMediaWriteFailed;
        }
    }
    if (!container.AddFrame(data, size, key)) {
        failed_ = true;
        return kMediaWriteFailed;
    }
    ++nextSlot_;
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
        // EAGAIN means the encoder wants more input; EOF comes after the null-frame flush has
        // drained it.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) {
            return kMediaOk;
        }
        if (result < 0) {
            failed_ = true;
            return kMediaEncoderFailed;
        }
        const MediaStatus stored = Store(packet->data, static_cast<std::uint32_t>(packet->size),
                                         packet->pts, (packet->flags & AV_PKT_FLAG_KEY) != 0);
        // The packet is unreferenced before the status is checked, so it is empty again on every
        // return path.
        av_packet_unref(packet);
        if (MediaFailed(stored)) {
            return stored;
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

    if (!impl_->encoder) {
        // Uncompressed frames are copied as they are and each is marked a key frame.
        return Store(bottomUpBgr, kRecordFrameBytes, pts, true);
    }
    AVFrame* picture = impl_->picture.get();
    // The encoder may still hold a reference to the frame's buffers, so the scaler must write into
    // a copy.
    if (av_frame_make_writable(picture) < 0) {
        return kMediaOutOfMemory;
    }
    constexpr int kStride = kRecordWidth * 3;
    // A negative stride starting at the last stored row feeds the rows top-down, which turns the
    // bottom-up picture right side up.
    const std::uint8_t* topRow = bottomUpBgr + std::size_t{kStride} * (kRecordHeight - 1);
    const std::uint8_t* sourceRows[1] = {topRow};
    const int sourceStrides[1] = {-kStride};
    sws_scale(impl_->scaler.get(), sourceRows, sourceStrides, 0, kRecordHeight, picture->data,
              picture->linesize);
    picture->pts = pts;
    picture->quality = impl_->encoder->global_quality;
    return Encode(picture);
}

MediaStatus AviFileWriter::Finish() {
    // A repeated call, such as the destructor's after an explicit Finish, only reports the earlier
    // result.
    if (finished_) {
        return failed_ ? kMediaWriteFailed : kMediaOk;
    }
    finished_ = true;
    if (impl_->encoder && !failed_) {
        // A null frame flushes the encoder's remaining packets into the file; a failure here sets
        // failed_ inside Encode.
        Encode(nullptr);
    }
    if (!impl_->container->Finish()) {
        failed_ = true;
    }
    // The container goes before the sink it writes through.
    impl_->container.reset();
    impl_->sink.reset();
    return failed_ ? kMediaWriteFailed : kMediaOk;
}

}  // namespace zvp::recording
