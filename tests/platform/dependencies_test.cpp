// The mingw builds of FFmpeg and libjpeg-turbo are made with almost everything
// disabled; these checks fail loudly if a rebuild drops a piece the recorder
// or the still writer needs.
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
#include <turbojpeg.h>
}

#include <vector>

namespace {

TEST(Dependencies, RecordingEncodersAndMuxerArePresent) {
    // By id: FFmpeg names the MS-MPEG-4 v3 encoder "msmpeg4".
    for (AVCodecID id : {AV_CODEC_ID_MPEG4, AV_CODEC_ID_MSMPEG4V3}) {
        EXPECT_NE(avcodec_find_encoder(id), nullptr) << avcodec_get_name(id);
    }
    EXPECT_NE(av_guess_format("avi", nullptr, nullptr), nullptr);
}

TEST(Dependencies, SwscaleConvertsBottomUpBgrToYuv420) {
    SwsContext* context = sws_getContext(16, 16, AV_PIX_FMT_BGR24, 16, 16, AV_PIX_FMT_YUV420P,
                                         SWS_BILINEAR, nullptr, nullptr, nullptr);
    ASSERT_NE(context, nullptr);
    sws_freeContext(context);
}

TEST(Dependencies, TurboJpegCompressesAPicture) {
    tjhandle handle = tjInitCompress();
    ASSERT_NE(handle, nullptr);
    std::vector<unsigned char> bgr(32 * 16 * 3, 0x80);
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    ASSERT_EQ(tjCompress2(handle, bgr.data(), 32, 0, 16, TJPF_BGR, &jpeg, &size, TJSAMP_420, 95,
                          TJFLAG_BOTTOMUP),
              0)
        << tjGetErrorStr2(handle);
    EXPECT_GT(size, 100u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    tjFree(jpeg);
    tjDestroy(handle);
}

}  // namespace
