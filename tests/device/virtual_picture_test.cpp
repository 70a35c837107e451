/*
 * Renders the virtual camera's document picture into frame buffers and checks it through
 * brightness and colour statistics: page on desk, moving marker, negative, rotation, zoom, lamps,
 * gains, coverage of every size and layout, and, through a camera, freeze, memories, division,
 * focus and aperture. Frames hold two bytes per pixel, and Frame::Mean averages one channel over a
 * rectangle so tests compare regions rather than exact bytes.
 */
#include "device/virtual_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "device/virtual_camera.h"

namespace zvp {
namespace {

// Byte offsets within a pixel pair, which takes four bytes ordered Cr, Y, Cb, Y; Mean reads only
// the first Y of each pair.
enum Channel { kCr = 0, kY = 1, kCb = 2 };

struct Frame {
    PictureSize size;
    std::vector<uint8_t> bytes;
    uint32_t width() const { return GeometryOf(size).width; }
    uint32_t height() const { return GeometryOf(size).height; }
    // Mean of one channel over a rectangle (x, width even).
    double Mean(Channel channel, uint32_t x, uint32_t y, uint32_t w, uint32_t h) const {
        double sum = 0;
        for (uint32_t row = y; row < y + h; ++row) {
            for (uint32_t column = x; column < x + w; column += 2) {
                // A pixel pair at (column, row) starts at byte (row * width + column) * 2: in a
                // 640-wide frame, pixel (2, 1) starts at byte 1284 and its Y is byte 1285.
                sum += bytes[(row * width() + column) * 2 + channel];
            }
        }
        // One sample per pixel pair, so a 40 x 40 rectangle averages 20 * 40 = 800 values.
        return sum / (w / 2.0 * h);
    }
    double Mean(Channel channel) const { return Mean(channel, 0, 0, width(), height()); }
};

// Half size unless told otherwise: 640 x 512 pixels in 655360 bytes.
Frame Render(const FrameScene& scene, PictureSize size = PictureSize::Half) {
    Frame frame{size, std::vector<uint8_t>(GeometryOf(size).bytes())};
    RenderFrame(scene, size, frame.bytes.data());
    return frame;
}

Frame Render(const CameraView& view, PictureSize size = PictureSize::Half) {
    FrameScene scene;
    scene.views[0] = view;
    return Render(scene, size);
}

TEST(VirtualPicture, IsADocumentOnADesk) {
    const Frame frame = Render(CameraView{});
    // The corner is the dark desk, the middle of the page white paper with text.
    EXPECT_LT(frame.Mean(kY, 0, 0, 40, 40), 100);
    EXPECT_GT(frame.Mean(kY, 76, 250, 20, 20), 200);  // the left margin
    const double text = frame.Mean(kY, 120, 100, 400, 100);
    EXPECT_GT(text, 100);
    EXPECT_LT(text, 220);
}

TEST(VirtualPicture, MarkerMovesWithTime) {
    CameraView early, later;
    early.phaseMs = 0;
    later.phaseMs = 1500;
    // A view with the same phase renders identical bytes, so the picture depends only on the view.
    EXPECT_NE(Render(early).bytes, Render(later).bytes);
    CameraView sameAgain = early;
    EXPECT_EQ(Render(early).bytes, Render(sameAgain).bytes);
}

TEST(VirtualPicture, NegativeInvertsLuminance) {
    CameraView negative;
    negative.negative = true;
    const Frame plain = Render(CameraView{});
    const Frame inverted = Render(negative);
    // The two means must add to about 255, as if each Y became 255 minus itself.
    EXPECT_NEAR(plain.Mean(kY) + inverted.Mean(kY), 255.0, 1.0);
}

TEST(VirtualPicture, RotationByHalfTurnMirrorsBothAxes) {
    CameraView turned;
    turned.quarterTurns = 2;
    const Frame plain = Render(CameraView{});
    const Frame rotated = Render(turned);
    // Compare 32 x 32 blocks with their point-mirrored partners.
    for (uint32_t y = 0; y < 512; y += 64) {
        for (uint32_t x = 0; x < 640; x += 64) {
            // The 32 x 32 block at (x, y) must match the one at (608 - x, 480 - y); the block at
            // (0, 0) pairs with (608, 480).
            EXPECT_NEAR(plain.Mean(kY, x, y, 32, 32),
                        rotated.Mean(kY, 640 - 32 - x, 512 - 32 - y, 32, 32), 12.0)
                << x << "," << y;
        }
    }
}

TEST(VirtualPicture, ZoomMagnifiesTheCentre) {
    CameraView zoomed;
    zoomed.zoom = kZoomOpticalMax;  // 5x
    const Frame wide = Render(CameraView{});
    const Frame tele = Render(zoomed);
    // Zoomed in, the desk has left the corners.
    EXPECT_LT(wide.Mean(kY, 0, 0, 32, 32), 100);
    // At the optical maximum the corner shows page instead of desk; digital zoom magnifies
    // further, and position 0 is exactly 1x.
    EXPECT_GT(tele.Mean(kY, 0, 0, 32, 32), 150);
    EXPECT_GT(ZoomMagnification(kZoomMax), ZoomMagnification(kZoomOpticalMax + 1));
    EXPECT_DOUBLE_EQ(ZoomMagnification(0), 1.0);
}

TEST(VirtualPicture, LampsAndGainsChangeLevels) {
    CameraView upper, lower, red, blue;
    upper.lamp = LampState::Upper;
    lower.lamp = LampState::Lower;
    red.redGain = 50;
    blue.blueGain = -40;
    const Frame plain = Render(CameraView{});
    EXPECT_GT(Render(upper).Mean(kY), plain.Mean(kY) + 5);
    EXPECT_NE(Render(lower).Mean(kY), plain.Mean(kY));
    // A red gain of 50 raises mean Cr by about 50, and a blue gain of -40 lowers Cb by about 40,
    // within 3.
    EXPECT_NEAR(Render(red).Mean(kCr), plain.Mean(kCr) + 50, 3);
    EXPECT_NEAR(Render(blue).Mean(kCb), plain.Mean(kCb) - 40, 3);
}

TEST(VirtualPicture, EverySizeAndLayoutFillsTheWholeFrame) {
    // Any byte left at the poison value was never written.
    for (PictureSize size : {PictureSize::Full, PictureSize::Half, PictureSize::Quarter}) {
        for (FrameLayout layout : {FrameLayout::Single, FrameLayout::Split, FrameLayout::Grid9}) {
            FrameScene scene;
            scene.layout = layout;
            for (int turn = 0; turn < 4; ++turn) {
                for (CameraView& view : scene.views) {
                    view.quarterTurns = static_cast<uint8_t>(turn);
                    // Each turn also sets a different zoom, 0 to 2100, on every view of the scene.
                    view.zoom = static_cast<uint16_t>(turn * 700);
                }
                // Bytes start at 0xEE; afterwards every odd (luminance) byte must have been
                // overwritten and the extra 0xAB byte must survive, so the renderer neither leaves
                // gaps nor writes past the end.
                std::vector<uint8_t> frame(GeometryOf(size).bytes(), 0xEE);
                frame.push_back(0xAB);  // guard byte past the end
                RenderFrame(scene, size, frame.data());
                ASSERT_EQ(frame.back(), 0xAB);
                frame.pop_back();
                size_t untouched = 0;
                for (size_t i = 1; i < frame.size(); i += 2) {
                    untouched += frame[i] == 0xEE;
                }
                EXPECT_EQ(untouched, 0u)
                    << static_cast<int>(size) << " " << static_cast<int>(layout);
            }
        }
    }
}

class CameraPictureTest : public ::testing::Test {
protected:
    uint64_t now = 0;
    VirtualCamera camera{0, [this] { return now; }};
    // One half-size frame; Grab restarts the frame first so each grab is a whole frame rendered at
    // the current time.
    std::vector<uint8_t> buffer = std::vector<uint8_t>(655360);

    void Send(CameraFunction function, uint16_t parameter) {
        camera.Execute(CommandWord(function, parameter));
    }
    Frame Grab() {
        camera.RestartFrame();
        camera.Read(buffer.data(), 655360);
        return Frame{PictureSize::Half, buffer};
    }
};

TEST_F(CameraPictureTest, FreezeHoldsThePicture) {
    const Frame first = Grab();
    now += 1000;
    EXPECT_NE(Grab().bytes, first.bytes);
    Send(CameraFunction::Freeze, 5);
    const Frame frozen = Grab();
    now += 1000;
    Send(CameraFunction::Negative, 0xA);
    // Frozen, neither a second of time nor a negative command changes the picture; unfrozen, the
    // next grab differs again.
    EXPECT_EQ(Grab().bytes, frozen.bytes);
    Send(CameraFunction::Freeze, 0xA);
    EXPECT_NE(Grab().bytes, frozen.bytes);
}

// The camera renders its page once and moves only the markers while nothing
// else changes: every frame must still be exactly the scene of its moment.
TEST_F(CameraPictureTest, EveryFrameIsTheSceneAsItIsNow) {
    const struct {
        CameraFunction function;  // StopMotion: only time passes
        uint16_t parameter;
        const char* what;
    } steps[] = {
        {CameraFunction::StopMotion, 5, "the marker moves"},
        {CameraFunction::StopMotion, 5, "and moves again"},
        {CameraFunction::Negative, 0xA, "negative"},
        {CameraFunction::ImageSave, 1, "a memory saved"},
        {CameraFunction::ImageDivide, 1, "divided with the memory"},
        {CameraFunction::StopMotion, 5, "the live half's marker moves"},
        {CameraFunction::ImageDivide, 9, "the grid"},
        {CameraFunction::Negative, 0x5, "positive again in the grid"},
    };
    std::vector<uint8_t> expected(buffer.size());
    for (const auto& step : steps) {
        // Each step advances 250 ms, sends its command, then compares the grabbed frame byte for
        // byte with a fresh render of CurrentScene.
        now += 250;
        Send(step.function, step.parameter);
        const Frame grabbed = Grab();
        RenderFrame(camera.CurrentScene(), PictureSize::Half, expected.data());
        EXPECT_TRUE(grabbed.bytes == expected) << step.what;
    }
}

TEST_F(CameraPictureTest, MemoriesKeepWhatWasSavedAndDivideShowsThem) {
    Send(CameraFunction::ImageSave, 1);
    const Frame saved = Grab();
    now += 700;
    Send(CameraFunction::Negative, 0xA);
    Send(CameraFunction::ImageRecall, 1);
    EXPECT_EQ(Grab().bytes, saved.bytes);
    // Divided: live (negative) on the left, memory 1 on the right; Shift swaps.
    Send(CameraFunction::ImageDivide, 1);
    Frame split = Grab();
    // The left half is live and negative, so its mean plus that of the saved frame's middle 320
    // columns comes to about 255; the right half shows that middle strip of memory 1.
    EXPECT_NEAR(split.Mean(kY, 0, 0, 320, 512) + saved.Mean(kY, 160, 0, 320, 512), 255.0, 3.0);
    EXPECT_NEAR(split.Mean(kY, 320, 0, 320, 512), saved.Mean(kY, 160, 0, 320, 512), 1.0);
    Send(CameraFunction::Shift, 5);
    split = Grab();
    EXPECT_NEAR(split.Mean(kY, 0, 0, 320, 512), saved.Mean(kY, 160, 0, 320, 512), 1.0);
    // The grid: empty memories are black cells.
    Send(CameraFunction::ImageDivide, 9);
    const Frame grid = Grab();
    // About 16 is the luminance of a cell whose memory was never saved; the top-left cell, from
    // memory 1, is brighter.
    EXPECT_NEAR(grid.Mean(kY, 426, 342, 200, 160), 16.0, 0.5);  // cell 8, never saved
    EXPECT_GT(grid.Mean(kY, 0, 0, 200, 160), 40.0);             // cell 1
}

}  // namespace
}  // namespace zvp

namespace zvp {
namespace {

// Energy of the steps between neighbouring pixels: what a defocused lens
// takes away (their plain sum would not change, a blurred edge only spreads).
double Sharpness(const std::vector<uint8_t>& frame) {
    double sum = 0;
    // Odd bytes are luminance, so i and i + 2 are neighbouring Y samples: bytes 1 and 3, then 3
    // and 5.
    for (size_t i = 1; i + 2 < frame.size(); i += 2) {
        const double step = frame[i] - frame[i + 2];
        sum += step * step;
    }
    return sum;
}

TEST_F(CameraPictureTest, FocusAndApertureSoftenThePicture) {
    const double sharp = Sharpness(Grab().bytes);
    Send(CameraFunction::Focus, 0xA);  // near
    now += 200;                        // 100 positions: slightly off
    Send(CameraFunction::StopMotion, 5);
    const double soft = Sharpness(Grab().bytes);
    Send(CameraFunction::Focus, 0xA);
    now += 600;
    Send(CameraFunction::StopMotion, 5);
    const double blurred = Sharpness(Grab().bytes);
    EXPECT_LT(soft, sharp * 0.95);
    // Focus moves one position per 2 ms: the first defocus is 100 positions, the second 400 in
    // all, and each must lower sharpness by the stated factor.
    EXPECT_LT(blurred, soft * 0.8);
    Send(CameraFunction::AutoFocus, 5);
    EXPECT_NEAR(Sharpness(Grab().bytes), sharp, sharp * 0.02);
    Send(CameraFunction::Aperture, 0xA);  // edge enhancement off
    EXPECT_LT(Sharpness(Grab().bytes), sharp * 0.95);
}

}  // namespace
}  // namespace zvp
