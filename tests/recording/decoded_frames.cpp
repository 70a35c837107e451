/*
 * DecodeFrame takes the frame list (offset, size) from CheckAviFile and the compression FourCC
 * from ReadAviSummary. Uncompressed frames are read straight from the file. Compressed ones go
 * through a libavcodec decoder picked by FourCC, fed from frame 0 onward, and the wanted frame is
 * turned by ToBottomUpBgr into a bottom-up BGR picture. PeakSignalToNoise then scores such a
 * picture against the one recorded.
 */
#include "tests/recording/decoded_frames.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <memory>

#include "recording/video_format.h"
#include "tests/recording/avi_checker.h"
#include "tests/recording/avi_summary.h"

namespace zvp::recording::testing {
namespace {

// Deleters for unique_ptr, so every early return in DecodeFrame frees the codec context, frame and
// packet.
struct ContextFree {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

std::vector<std::uint8_t> ToBottomUpBgr(const AVFrame* frame) {
    std::vector<std::uint8_t> picture(kRecordFrameBytes);
    SwsContext* scaler =
        sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), kRecordWidth,
                       kRecordHeight, AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (scaler == nullptr) {
        return {};
    }
    constexpr int kStride = kRecordWidth * 3;
    // Writing starts at the last row and uses a negative stride, so the decoder's top row lands at
    // the bottom of the buffer. With 640 columns the stride is 1920 bytes.
    std::uint8_t* rows[1] = {picture.data() + std::size_t{kStride} * (kRecordHeight - 1)};
    const int strides[1] = {-kStride};
    sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, rows, strides);
    sws_freeContext(scaler);
    return picture;
}

}  // namespace

std::vector<std::uint8_t> DecodeFrame(const std::filesystem::path& file, std::size_t index) {
    const AviCheck check = CheckAviFile(file);
    const AviSummary summary = ReadAviSummary(file);
    // A file the checker finds broken, or an index past its listed frames, yields an empty
    // picture.
    if (!check.Whole() || index >= check.frames.size()) {
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> data;
    if (summary.compression.empty()) {
        // Uncompressed frames are the pictures themselves.
        const auto [at, size] = check.frames[index];
        data.resize(size);
        in.seekg(std::streamoff(at));
        in.read(reinterpret_cast<char*>(data.data()), std::streamsize(size));
        return in ? data : std::vector<std::uint8_t>{};
    }
    // DIV3 selects the MS-MPEG4 v3 decoder; any other FourCC is decoded as MPEG-4.
    const AVCodec* codec = avcodec_find_decoder(
        summary.compression == "DIV3" ? AV_CODEC_ID_MSMPEG4V3 : AV_CODEC_ID_MPEG4);
    std::unique_ptr<AVCodecContext, ContextFree> context(avcodec_alloc_context3(codec));
    std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    if (codec == nullptr || !context || !frame || !packet) {
        return {};
    }
    context->width = kRecordWidth;
    context->height = kRecordHeight;
    // Packs the FourCC with its first character in the lowest byte. For "XVID", 'X' is bits 0 to 7
    // and 'D' is bits 24 to 31.
    context->codec_tag = summary.compression[0] | summary.compression[1] << 8 |
                         summary.compression[2] << 16 | unsigned(summary.compression[3]) << 24;
    if (avcodec_open2(context.get(), codec, nullptr) < 0) {
        return {};
    }
    // Every frame up to the one asked for: later frames build on earlier ones.
    std::size_t decoded = 0;
    for (std::size_t n = 0; n <= index; ++n) {
        const auto [at, size] = check.frames[n];
        if (size == 0) {
            ++decoded;  // the previous picture stays
            continue;
        }
        if (av_new_packet(packet.get(), int(size)) < 0) {
            return {};
        }
        in.seekg(std::streamoff(at));
        in.read(reinterpret_cast<char*>(packet->data), std::streamsize(size));
        const bool sent = in && avcodec_send_packet(context.get(), packet.get()) >= 0;
        av_packet_unref(packet.get());
        if (!sent) {
            return {};
        }
        while (avcodec_receive_frame(context.get(), frame.get()) >= 0) {
            // decoded counts pictures the decoder has output. Because output can lag behind
            // packets, the wanted picture may come out while a later packet is being sent.
            if (decoded++ == index) {
                return ToBottomUpBgr(frame.get());
            }
        }
    }
    // A null packet flushes the decoder, draining pictures it still holds back after the last
    // packet.
    avcodec_send_packet(context.get(), nullptr);
    while (avcodec_receive_frame(context.get(), frame.get()) >= 0) {
        if (decoded++ == index) {
            return ToBottomUpBgr(frame.get());
        }
    }
    return {};
}

double PeakSignalToNoise(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size() || a.empty()) {
        return 0;
    }
    double squares = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const double difference = double(a[i]) - double(b[i]);
        squares += difference * difference;
    }
    if (squares == 0) {
        return std::numeric_limits<double>::infinity();
    }
    // Equivalent to 10 log10(255² / mean squared error). A mean squared error of 1 gives about
    // 48.1 dB.
    return 10 * std::log10(255.0 * 255.0 * double(a.size()) / squares);
}

}  // namespace zvp::recording::testing
