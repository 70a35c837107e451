/*
 * Checks the pure encoding helpers for camera commands without a device. A command word packs a
 * function code above a 16-bit parameter, and replies are four bytes read most significant byte
 * first. Status words are accepted by masks, and each toggle command picks its parameter from bits
 * of a status word. Further tests cover the zoom and iris readings, the picture sizes with their
 * frame byte counts, and the ten-byte vendor request block.
 */
#include "device/camera_commands.h"

#include <gtest/gtest.h>

#include <cstring>

#include "device/driver_port.h"

namespace zvp {
namespace {

TEST(CommandWord, FunctionInHighHalfParameterInLowHalf) {
    // 0x26 goes into the high 16 bits and 5 into the low 16, giving 0x00260005.
    EXPECT_EQ(CommandWord(CameraFunction::Zoom, 5), 0x00260005u);
    EXPECT_EQ(CommandFunction(0x00260005u), 0x26);
    EXPECT_EQ(CommandParameter(0x00260005u), 5);
}

TEST(ReplyWord, FirstByteIsMostSignificant) {
    // Byte 0 becomes bits 31 to 24, so {0x61, 0x80, 0x0C, 0x05} reads as 0x61800C05. StoreReply is
    // the inverse.
    const uint8_t bytes[4] = {0x61, 0x80, 0x0C, 0x05};
    EXPECT_EQ(AssembleReply(bytes), 0x61800C05u);
    uint8_t back[4] = {};
    StoreReply(0x62804321u, back);
    EXPECT_EQ(back[0], 0x62);
    EXPECT_EQ(back[1], 0x80);
    EXPECT_EQ(back[2], 0x43);
    EXPECT_EQ(back[3], 0x21);
}

TEST(StatusAcceptance, NeedsEchoAndValidBit) {
    // A status word needs its echo bits in the top byte and the valid bit 0x00800000; the low 16
    // bits do not matter, as 0x61C0FFFF shows.
    EXPECT_TRUE(IsStatus1(0x61800000u));
    EXPECT_TRUE(IsStatus1(0x61C0FFFFu));
    EXPECT_FALSE(IsStatus1(0x61000000u));  // valid bit missing
    EXPECT_FALSE(IsStatus1(0x00000000u));
    EXPECT_TRUE(IsStatus2(0x62800000u));
    EXPECT_FALSE(IsStatus2(0x61800000u));
    // 0x63 carries both echoes' bits: the masks only test that theirs are set.
    EXPECT_TRUE(IsStatus1(0x63800000u));
    EXPECT_TRUE(IsStatus2(0x63800000u));
}

// The choose field points at one of the command builders, each of which maps a status word to a
// full command word.
struct ToggleCase {
    const char* name;
    uint32_t (*choose)(uint32_t);
    uint32_t status;
    uint32_t expected;
};

TEST(ToggleCommands, ParameterFollowsStatusWords) {
    // The parameter is 5, 8, 0x0A or 0x0D. Two-way toggles give 0x0A when their bit is clear and 5
    // when it is set; rotation steps through bits 12 and 13, so 0 → 8, 1 → 0x0A, 2 → 0x0D and 3 →
    // 5.
    const ToggleCase cases[] = {
        {"negative on", NegativeCommand, 0, 0x0005000A},
        {"negative off", NegativeCommand, 1u << 7, 0x00050005},
        {"SXGA -> XGA", OutputFormatCommand, 0, 0x00060008},
        {"XGA -> SXGA", OutputFormatCommand, 1, 0x00060005},
        {"aperture off", ApertureCommand, 0, 0x0009000A},
        {"aperture on", ApertureCommand, 1u << 10, 0x00090005},
        {"60 Hz -> 75", RefreshRateCommand, 0, 0x000A000A},
        {"75 Hz -> 60", RefreshRateCommand, 1u << 11, 0x000A0005},
        {"rotate from 0", RotationCommand, 0, 0x00110008},
        {"rotate from 90", RotationCommand, 1u << 12, 0x0011000A},
        {"rotate from 180", RotationCommand, 2u << 12, 0x0011000D},
        {"rotate from 270", RotationCommand, 3u << 12, 0x00110005},
        {"freeze", FreezeCommand, 0, 0x00120005},
        {"unfreeze", FreezeCommand, 1u << 14, 0x0012000A},
        // Only the bits named by the rule decide; everything else is ignored.
        {"negative ignores others", NegativeCommand, 0x6180FF7Fu, 0x0005000A},
        {"rotation ignores others", RotationCommand, 0x6280CFFFu, 0x00110008},
    };
    for (const ToggleCase& c : cases) {
        EXPECT_EQ(c.choose(c.status), c.expected) << c.name;
    }
}

TEST(ToggleCommands, SourceCyclesAndRefusesUnknownState) {
    // Bits 6 and 4 pick the source: neither gives 8, bit 6 alone gives 0x0A, both give 5, and bit
    // 4 alone has no command.
    EXPECT_EQ(SourceCommand(0), 0x00040008u);
    EXPECT_EQ(SourceCommand(1u << 6), 0x0004000Au);
    EXPECT_EQ(SourceCommand((1u << 6) | (1u << 4)), 0x00040005u);
    EXPECT_FALSE(SourceCommand(1u << 4).has_value());
}

TEST(Readings, ZoomOpticalDigitalAndNotReadings) {
    // The low 16 bits decide: 0x0683 is optical, 0x0684 digital and 0x0A00 no reading; without the
    // valid bit, 0x69000100 is no reading either.
    EXPECT_EQ(ClassifyZoomReply(0x69800683u), ZoomReading::Optical);
    EXPECT_EQ(ClassifyZoomReply(0x69800684u), ZoomReading::Digital);
    EXPECT_EQ(ClassifyZoomReply(0x69800A00u), ZoomReading::NotReading);
    EXPECT_EQ(ClassifyZoomReply(0x69800000u), ZoomReading::Optical);
    EXPECT_EQ(ClassifyZoomReply(0x00000000u), ZoomReading::Optical);
    EXPECT_EQ(ClassifyZoomReply(0x69000100u), ZoomReading::NotReading);
    EXPECT_FALSE(IsIrisReading(0x65800500u));
    EXPECT_FALSE(IsIrisReading(0x65800A00u));
    EXPECT_TRUE(IsIrisReading(0x658004FFu));
}

TEST(PictureSizes, ResolutionCodesAndFrameBytes) {
    EXPECT_EQ(PictureSizeForResolution(1), PictureSize::Full);
    EXPECT_EQ(PictureSizeForResolution(2), PictureSize::Half);
    EXPECT_EQ(PictureSizeForResolution(4), PictureSize::Quarter);
    EXPECT_FALSE(PictureSizeForResolution(17).has_value());
    // Half's 655,360 bytes are a quarter of Full's 2,621,440, and Quarter's 163,840 a quarter of
    // Half's.
    EXPECT_EQ(GeometryOf(PictureSize::Full).bytes(), 2621440u);
    EXPECT_EQ(GeometryOf(PictureSize::Half).bytes(), 655360u);
    EXPECT_EQ(GeometryOf(PictureSize::Quarter).bytes(), 163840u);
}

}  // namespace
}  // namespace zvp

namespace zvp {
namespace {

TEST(VendorRequestBlock, TenLittleEndianBytes) {
    // The struct's own bytes are compared, so its first ten bytes must be laid out without
    // padding. Bytes 6–7 hold the function 0x0026 and bytes 8–9 the parameter 0x0005, each
    // little-endian.
    const VendorRequestBlock block = MakeVendorRequest(kCameraRequest, 0x00260005);
    uint8_t bytes[sizeof block];
    std::memcpy(bytes, &block, sizeof block);
    const uint8_t expected[10] = {1, 2, 0, 0, 0xB0, 0, 0x26, 0x00, 0x05, 0x00};
    EXPECT_EQ(0, std::memcmp(bytes, expected, sizeof expected));
}

}  // namespace
}  // namespace zvp
