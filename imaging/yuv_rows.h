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

// (256·Y + k) >> 8 equals Y + (k >> 8) for an arithmetic shift, because
// 256·Y is a whole multiple of 256; so the chroma terms are shifted once per
// pair and each pixel only adds its luminance.
template <PixelOp kOp>
inline void ConvertGroups(uint8_t* __restrict dst, const uint8_t* __restrict src, size_t groups,
                          uint8_t threshold) {
    for (size_t g = 0; g < groups; ++g) {
        const uint8_t* in = src + 4 * g;
        uint8_t* out = dst + 6 * g;
        const int y0 = in[1];
        const int y1 = in[3];
        if constexpr (kOp == PixelOp::kGrey) {
            const auto g0 = static_cast<uint8_t>(RaiseLuma(y0));
            const auto g1 = static_cast<uint8_t>(RaiseLuma(y1));
            out[0] = g0, out[1] = g0, out[2] = g0;
            out[3] = g1, out[4] = g1, out[5] = g1;
        } else if constexpr (kOp == PixelOp::kTwoLevel) {
            const uint8_t l0 = threshold < y0 ? kTwoLevelHigh : kTwoLevelLow;
            const uint8_t l1 = threshold < y1 ? kTwoLevelHigh : kTwoLevelLow;
            out[0] = l0, out[1] = l0, out[2] = l0;
            out[3] = l1, out[4] = l1, out[5] = l1;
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
            out[0] = ClampToByte(l0 + blue) ^ flip;
            out[1] = ClampToByte(l0 + green) ^ flip;
            out[2] = ClampToByte(l0 + red) ^ flip;
            out[3] = ClampToByte(l1 + blue) ^ flip;
            out[4] = ClampToByte(l1 + green) ^ flip;
            out[5] = ClampToByte(l1 + red) ^ flip;
        }
    }
}

// Converts `groups` four-byte groups into `groups` six-byte pixel pairs.
using GroupConverter = void (*)(uint8_t* dst, const uint8_t* src, size_t groups, uint8_t threshold);

// One converter per pixel operation. The scalar set is the reference; the
// faster sets replace some with x86 twins that give the same bytes, chosen
// once by what the processor supports.
struct YuvKernels {
    GroupConverter colour;
    GroupConverter colourRaised;
    GroupConverter grey;
    GroupConverter inverted;
    GroupConverter twoLevel;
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

// Converts in the given row order. Stream order converts floor(length / 4)
// groups; bottom-up converts a whole frame whose geometry is told by its
// length and converts nothing (returns false) for any other length, since
// it could not know where rows begin.
bool ConvertInOrder(uint8_t* dst, const uint8_t* src, size_t length, RowOrder order,
                    uint8_t threshold, GroupConverter convert);

}  // namespace zvp
