// Row kernels that turn camera groups (Cr, Y left, Cb, Y right) into 24-bit
// blue-green-red pixels, and the walker that feeds them in stream or
// bottom-up row order. Every image-processing mode that converts a frame is
// one pixel operation of these kernels, so all of them share the same
// fixed-point arithmetic and row handling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "imaging/picture_header.h"

namespace zvp {

// Stream: groups are converted in source order (rows stay top first), used
// for strips. Bottom-up: the frame's rows are converted last to first, giving
// an upright bottom-up picture; only the three whole-frame lengths qualify.
enum class RowOrder : int { kStream = 0, kBottomUp = 1 };

// Full-range BT.601 coefficients scaled by 256 (8 fractional bits).
inline constexpr int kBlueFromCb = 454;
inline constexpr int kGreenFromCr = 183;
inline constexpr int kGreenFromCb = 88;
inline constexpr int kRedFromCr = 359;
inline constexpr int kChromaCentre = 128;

// Luminance below this is raised to it in the modes that ask for it.
inline constexpr int kRaisedLumaFloor = 16;
inline constexpr uint8_t kTwoLevelHigh = 252;
inline constexpr uint8_t kTwoLevelLow = 16;

enum class PixelOp { kColour, kColourRaised, kGrey, kInverted, kTwoLevel };

inline uint8_t ClampToByte(int value) {
    return static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

inline int RaiseLuma(int y) {
    return y < kRaisedLumaFloor ? kRaisedLumaFloor : y;
}

// Where a row's pixels go: left to right as the camera sends them, or right
// to left (the picture mirrored, left and right swapped).
enum class RowStore { kForward, kMirrored };

// (256·Y + k) >> 8 equals Y + (k >> 8) for an arithmetic shift, because
// 256·Y is a whole multiple of 256; so the chroma terms are shifted once per
// pair and each pixel only adds its luminance. Mirrored, pair g of the output
// is source group groups - 1 - g with its two pixels swapped, so the row
// comes out reversed in the same single pass, still written forwards.
template <PixelOp kOp, RowStore kStore = RowStore::kForward>
inline void ConvertGroups(uint8_t* __restrict dst, const uint8_t* __restrict src, size_t groups,
                          uint8_t threshold) {
    constexpr bool kMirrored = kStore == RowStore::kMirrored;
    for (size_t g = 0; g < groups; ++g) {
        const uint8_t* in = src + 4 * (kMirrored ? groups - 1 - g : g);
        uint8_t* pair = dst + 6 * g;
        uint8_t* out0 = kMirrored ? pair + 3 : pair;
        uint8_t* out1 = kMirrored ? pair : pair + 3;
        const int y0 = in[1];
        const int y1 = in[3];
        if constexpr (kOp == PixelOp::kGrey) {
            const auto g0 = static_cast<uint8_t>(RaiseLuma(y0));
            const auto g1 = static_cast<uint8_t>(RaiseLuma(y1));
            out0[0] = g0, out0[1] = g0, out0[2] = g0;
            out1[0] = g1, out1[1] = g1, out1[2] = g1;
        } else if constexpr (kOp == PixelOp::kTwoLevel) {
            const uint8_t l0 = threshold < y0 ? kTwoLevelHigh : kTwoLevelLow;
            const uint8_t l1 = threshold < y1 ? kTwoLevelHigh : kTwoLevelLow;
            out0[0] = l0, out0[1] = l0, out0[2] = l0;
            out1[0] = l1, out1[1] = l1, out1[2] = l1;
        } else {
            const int v = in[0] - kChromaCentre;
            const int u = in[2] - kChromaCentre;
            const int blue = (kBlueFromCb * u) >> 8;
            const int green = (-kGreenFromCr * v - kGreenFromCb * u) >> 8;
            const int red = (kRedFromCr * v) >> 8;
            const int l0 = kOp == PixelOp::kColourRaised ? RaiseLuma(y0) : y0;
            const int l1 = kOp == PixelOp::kColourRaised ? RaiseLuma(y1) : y1;
            // Inversion of a clamped byte is 255 - x, a plain XOR with 0xFF.
            const uint8_t flip = kOp == PixelOp::kInverted ? 0xFF : 0x00;
            out0[0] = ClampToByte(l0 + blue) ^ flip;
            out0[1] = ClampToByte(l0 + green) ^ flip;
            out0[2] = ClampToByte(l0 + red) ^ flip;
            out1[0] = ClampToByte(l1 + blue) ^ flip;
            out1[1] = ClampToByte(l1 + green) ^ flip;
            out1[2] = ClampToByte(l1 + red) ^ flip;
        }
    }
}

// Converts `groups` four-byte groups into `groups` six-byte pixel pairs at
// dst[0, 6 * groups): in source order, or mirrored (the last group first,
// each pair's pixels swapped).
using GroupConverter = void (*)(uint8_t* dst, const uint8_t* src, size_t groups, uint8_t threshold);

// One pixel operation in both stores. Rows are always whole runs of groups,
// so a mirrored row is one call whose output simply starts at the row's end.
struct RowKernel {
    GroupConverter forward;
    GroupConverter mirrored;
    GroupConverter operator[](RowStore store) const {
        return store == RowStore::kMirrored ? mirrored : forward;
    }
};

// One kernel per pixel operation. The scalar set is the reference; the
// faster sets replace some with x86 twins that give the same bytes, chosen
// once by what the processor supports.
struct YuvKernels {
    RowKernel colour;
    RowKernel colourRaised;
    RowKernel grey;
    RowKernel inverted;
    RowKernel twoLevel;
};
const YuvKernels& ScalarYuvKernels();
const YuvKernels& FastestYuvKernels();

// Every set this processor can run, the scalar set first and the fastest
// last, so that each twin can be held against the reference.
struct NamedYuvKernels {
    const char* name;
    YuvKernels kernels;
};
std::span<const NamedYuvKernels> SupportedYuvKernels();

// Mirroring reverses every row, so it must know where rows begin. A
// bottom-up frame's width follows from its length; a conversion in stream
// order (a strip) is told it, and then converts whole rows only.
struct RowMirror {
    bool on = false;
    int streamRowPixels = 0;
};

// Converts in the given row order. Stream order converts floor(length / 4)
// groups (mirrored: the whole rows among them); bottom-up converts a whole
// frame whose geometry is told by its length and converts nothing (returns
// false) for any other length, since it could not know where rows begin.
// A mirrored stream conversion without a usable row width (positive and
// even) converts nothing either and returns false.
bool ConvertInOrder(uint8_t* dst, const uint8_t* src, size_t length, RowOrder order,
                    uint8_t threshold, const RowKernel& kernel, RowMirror mirror = {});

// The groups ConvertInOrder converts with these arguments: all or none of a
// bottom-up frame, floor(length / 4) in stream order, the whole rows of a
// mirrored stream conversion.
size_t GroupsConverted(size_t length, RowOrder order, RowMirror mirror = {});

}  // namespace zvp
