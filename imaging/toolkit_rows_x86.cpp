// x86 twins of the toolkit's row kernels: SSE2 for the arithmetic (every
// 32-bit x86 that runs the viewer has it) and SSSE3 for the kernels that
// shuffle bytes between 24-bit pixels and planes, used when the processor
// reports it. Each produces exactly the bytes of its scalar version.
#include "imaging/toolkit_rows.h"

#if defined(__SSE2__)

#include <emmintrin.h>
#include <xmmintrin.h>
#include <tmmintrin.h>

#include <array>
#include <cstring>

namespace zvp::rows {
namespace {

using ByteMask = std::array<uint8_t, 16>;
using TripleMasks = std::array<ByteMask, 3>;

// Masks gathering channel `channel` of 16 pixels from three 16-byte blocks
// of 24-bit pixels; 0x80 clears a byte.
constexpr TripleMasks GatherMasks(int channel) {
    TripleMasks masks{};
    for (int block = 0; block < 3; ++block) {
        for (int lane = 0; lane < 16; ++lane) {
            const int source = 3 * lane + channel;
            masks[block][lane] = source / 16 == block ? static_cast<uint8_t>(source % 16) : 0x80;
        }
    }
    return masks;
}

// Masks spreading 16 luminance bytes into three blocks of 24-bit pixels.
constexpr TripleMasks SpreadMasks() {
    TripleMasks masks{};
    for (int block = 0; block < 3; ++block) {
        for (int lane = 0; lane < 16; ++lane) {
            masks[block][lane] = static_cast<uint8_t>((16 * block + lane) / 3);
        }
    }
    return masks;
}

constexpr TripleMasks kGatherBlue = GatherMasks(0);
constexpr TripleMasks kGatherGreen = GatherMasks(1);
constexpr TripleMasks kGatherRed = GatherMasks(2);
constexpr TripleMasks kSpread = SpreadMasks();

__attribute__((target("ssse3"))) __m128i Gather(__m128i b0, __m128i b1, __m128i b2,
                                                const TripleMasks& m) {
    const auto mask = [&](int i) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(m[i].data()));
    };
    return _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(b0, mask(0)), _mm_shuffle_epi8(b1, mask(1))),
                        _mm_shuffle_epi8(b2, mask(2)));
}

__attribute__((target("ssse3"))) void BgrToLumaSsse3(uint8_t* luma, const uint8_t* bgr, int width) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i wb = _mm_set1_epi16(kLumaBlue);
    const __m128i wg = _mm_set1_epi16(kLumaGreen);
    const __m128i wr = _mm_set1_epi16(kLumaRed);
    const __m128i half = _mm_set1_epi16(128);
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const auto* in = reinterpret_cast<const __m128i*>(bgr + 3 * x);
        const __m128i b0 = _mm_loadu_si128(in);
        const __m128i b1 = _mm_loadu_si128(in + 1);
        const __m128i b2 = _mm_loadu_si128(in + 2);
        const __m128i blue = Gather(b0, b1, b2, kGatherBlue);
        const __m128i green = Gather(b0, b1, b2, kGatherGreen);
        const __m128i red = Gather(b0, b1, b2, kGatherRed);
        // At most 256 · 255 + 128: exact in unsigned 16-bit lanes.
        const auto weigh = [&](__m128i b, __m128i g, __m128i r) {
            __m128i sum = _mm_mullo_epi16(b, wb);
            sum = _mm_add_epi16(sum, _mm_mullo_epi16(g, wg));
            sum = _mm_add_epi16(sum, _mm_mullo_epi16(r, wr));
            return _mm_srli_epi16(_mm_add_epi16(sum, half), 8);
        };
        const __m128i low = weigh(_mm_unpacklo_epi8(blue, zero), _mm_unpacklo_epi8(green, zero),
                                  _mm_unpacklo_epi8(red, zero));
        const __m128i high = weigh(_mm_unpackhi_epi8(blue, zero), _mm_unpackhi_epi8(green, zero),
                                   _mm_unpackhi_epi8(red, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(luma + x), _mm_packus_epi16(low, high));
    }
    ScalarKernels().bgrToLuma(luma + x, bgr + 3 * x, width - x);
}

__attribute__((target("ssse3"))) void GreyToBgrSsse3(uint8_t* bgr, const uint8_t* luma, int width) {
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m128i grey = _mm_loadu_si128(reinterpret_cast<const __m128i*>(luma + x));
        auto* out = reinterpret_cast<__m128i*>(bgr + 3 * x);
        for (int block = 0; block < 3; ++block) {
            const __m128i mask =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(kSpread[block].data()));
            _mm_storeu_si128(out + block, _mm_shuffle_epi8(grey, mask));
        }
    }
    ScalarKernels().greyToBgr(bgr + 3 * x, luma + x, width - x);
}

inline __m128i Load8(const uint8_t* p) {
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                             _mm_setzero_si128());
}

inline __m128i Abs16(__m128i v) {
    return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v));
}

void EdgeRowSse2(uint8_t* out, const uint8_t* a, const uint8_t* m, const uint8_t* b, int width,
                 int gainQ8, int threshold) {
    // (s · g) >> 8 == mulhi(s · 16, g · 16): both factors fit 16 bits.
    const __m128i gain = _mm_set1_epi16(static_cast<int16_t>(gainQ8 * 16));
    const __m128i limit = _mm_set1_epi16(static_cast<int16_t>(threshold));
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m128i a0 = Load8(a + x), a1 = Load8(a + x + 1), a2 = Load8(a + x + 2);
        const __m128i m0 = Load8(m + x), m2 = Load8(m + x + 2);
        const __m128i b0 = Load8(b + x), b1 = Load8(b + x + 1), b2 = Load8(b + x + 2);
        const __m128i right = _mm_add_epi16(_mm_add_epi16(a2, b2), _mm_add_epi16(m2, m2));
        const __m128i left = _mm_add_epi16(_mm_add_epi16(a0, b0), _mm_add_epi16(m0, m0));
        const __m128i up = _mm_add_epi16(_mm_add_epi16(a0, a2), _mm_add_epi16(a1, a1));
        const __m128i down = _mm_add_epi16(_mm_add_epi16(b0, b2), _mm_add_epi16(b1, b1));
        const __m128i sum =
            _mm_add_epi16(Abs16(_mm_sub_epi16(right, left)), Abs16(_mm_sub_epi16(up, down)));
        const __m128i magnitude = _mm_mulhi_epi16(_mm_slli_epi16(sum, 4), gain);
        const __m128i kept = _mm_andnot_si128(_mm_cmplt_epi16(magnitude, limit), magnitude);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(kept, kept));
    }
    ScalarKernels().edgeRow(out + x, a + x, m + x, b + x, width - x, gainQ8, threshold);
}

void EmbossRowSse2(uint8_t* out, const EmbossTaps& t, int width, int depthQ8) {
    // (s · d) >> 8 == mulhi(s · 32, d · 8): both factors fit 16 bits.
    const __m128i depth = _mm_set1_epi16(static_cast<int16_t>(depthQ8 * 8));
    const __m128i middle = _mm_set1_epi16(128);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m128i away = _mm_add_epi16(
            _mm_add_epi16(Load8(t.away[0] + x), Load8(t.away[1] + x)), Load8(t.away[2] + x));
        const __m128i toward = _mm_add_epi16(
            _mm_add_epi16(Load8(t.toward[0] + x), Load8(t.toward[1] + x)), Load8(t.toward[2] + x));
        const __m128i slope = _mm_slli_epi16(_mm_sub_epi16(away, toward), 5);
        const __m128i value = _mm_add_epi16(_mm_mulhi_epi16(slope, depth), middle);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(value, value));
    }
    const EmbossTaps rest = {{t.toward[0] + x, t.toward[1] + x, t.toward[2] + x},
                             {t.away[0] + x, t.away[1] + x, t.away[2] + x}};
    ScalarKernels().embossRow(out + x, rest, width - x, depthQ8);
}

inline __m128i LoadPixel(const uint8_t* p) {
    int32_t bytes;
    std::memcpy(&bytes, p, 4);  // the fourth byte is weighted out below
    return _mm_cvtsi32_si128(bytes);
}

// Each channel is one dot product of the four neighbours with the weights
// (128 − fx)(128 − fy), fx(128 − fy), (128 − fx)fy and fx·fy, exactly the
// scalar kernel's two interpolations without their intermediate rounding,
// which they do not have either (both are exact before the final shift).
// `weights` holds those four 16-bit weights twice.
inline int32_t BilinearPixel(const uint8_t* topRow, size_t stride, int width, int height,
                             int32_t sx, int32_t sy, __m128i weights) {
    const __m128i zero = _mm_setzero_si128();
    const int x0 = sx >> 16;
    const int y0 = sy >> 16;
    // Screen row y is memory row height - 1 - y; the row below on screen is
    // the one before in memory. At the last column or row the fraction is 0
    // and the neighbour repeats the pixel.
    const uint8_t* top = topRow - stride * static_cast<size_t>(y0) + 3 * x0;
    const uint8_t* bottom = top - (y0 < height - 1 ? stride : 0);
    const int right = x0 < width - 1 ? 3 : 0;
    // Bytes B0 B1 G0 G1 R0 R1 x x of the top pair next to those of the
    // bottom pair, as 16-bit pairs: t t b b per channel.
    const __m128i topPairs = _mm_unpacklo_epi8(LoadPixel(top), LoadPixel(top + right));
    const __m128i bottomPairs = _mm_unpacklo_epi8(LoadPixel(bottom), LoadPixel(bottom + right));
    const __m128i quads = _mm_unpacklo_epi16(topPairs, bottomPairs);
    const __m128 bg = _mm_castsi128_ps(_mm_madd_epi16(_mm_unpacklo_epi8(quads, zero), weights));
    const __m128 rx = _mm_castsi128_ps(_mm_madd_epi16(_mm_unpackhi_epi8(quads, zero), weights));
    // Bt Bb Gt Gb and Rt Rb x x: add the top and bottom halves.
    const __m128i sum =
        _mm_add_epi32(_mm_castps_si128(_mm_shuffle_ps(bg, rx, _MM_SHUFFLE(2, 0, 2, 0))),
                      _mm_castps_si128(_mm_shuffle_ps(bg, rx, _MM_SHUFFLE(3, 1, 3, 1))));
    const __m128i value = _mm_srai_epi32(_mm_add_epi32(sum, _mm_set1_epi32(8192)), 14);
    return _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(value, value), zero));
}

// The weights of four pixels from their 16.16 coordinates: lanes of
// (fx << 16 | 128 − fx) across, and (c, c, d, d) pairs down, multiplied.
struct FourWeights {
    __m128i pixel[4];
};

inline FourWeights WeightsOf(__m128i sx, __m128i sy) {
    const __m128i fraction = _mm_set1_epi32(0x7F);
    const __m128i whole = _mm_set1_epi32(128);
    const __m128i fx = _mm_and_si128(_mm_srai_epi32(sx, 9), fraction);
    const __m128i fy = _mm_and_si128(_mm_srai_epi32(sy, 9), fraction);
    const __m128i across = _mm_or_si128(_mm_slli_epi32(fx, 16), _mm_sub_epi32(whole, fx));
    const __m128i upper = _mm_sub_epi32(whole, fy);
    const __m128i up = _mm_or_si128(_mm_slli_epi32(upper, 16), upper);
    const __m128i down = _mm_or_si128(_mm_slli_epi32(fy, 16), fy);
    const __m128i firstPair = _mm_unpacklo_epi32(up, down);  // up0 down0 up1 down1
    const __m128i secondPair = _mm_unpackhi_epi32(up, down);
    return {
        {_mm_mullo_epi16(_mm_shuffle_epi32(across, 0x00), _mm_shuffle_epi32(firstPair, 0x44)),
         _mm_mullo_epi16(_mm_shuffle_epi32(across, 0x55), _mm_shuffle_epi32(firstPair, 0xEE)),
         _mm_mullo_epi16(_mm_shuffle_epi32(across, 0xAA), _mm_shuffle_epi32(secondPair, 0x44)),
         _mm_mullo_epi16(_mm_shuffle_epi32(across, 0xFF), _mm_shuffle_epi32(secondPair, 0xEE))}};
}

void RotateRowSse2(uint8_t* out, const uint8_t* pixels, size_t stride, int width, int height,
                   const RotationRow& r) {
    const uint8_t* topRow = pixels + stride * static_cast<size_t>(height - 1);
    // Lane i of these holds i steps; the sums stay within 32 bits like the
    // scalar coordinates.
    const __m128i stepX = _mm_set_epi32(3 * r.stepX, 2 * r.stepX, r.stepX, 0);
    const __m128i stepY = _mm_set_epi32(3 * r.stepY, 2 * r.stepY, r.stepY, 0);
    int32_t sx = r.startX + r.first * r.stepX;
    int32_t sy = r.startY + r.first * r.stepY;
    int x = r.first;
    // Four bytes are stored per pixel where the fourth falls on the next
    // pixel of this run, which is written after it.
    for (; x + 4 <= r.last; x += 4) {
        const FourWeights w = WeightsOf(_mm_add_epi32(_mm_set1_epi32(sx), stepX),
                                        _mm_add_epi32(_mm_set1_epi32(sy), stepY));
        for (int i = 0; i < 4; ++i, sx += r.stepX, sy += r.stepY) {
            const int32_t pixel = BilinearPixel(topRow, stride, width, height, sx, sy, w.pixel[i]);
            std::memcpy(out + 3 * (x + i), &pixel, 4);
        }
    }
    for (; x <= r.last; ++x, sx += r.stepX, sy += r.stepY) {
        const __m128i weights = WeightsOf(_mm_set1_epi32(sx), _mm_set1_epi32(sy)).pixel[0];
        const int32_t pixel = BilinearPixel(topRow, stride, width, height, sx, sy, weights);
        std::memcpy(out + 3 * x, &pixel, x < r.last ? 4 : 3);
    }
}

struct CpuChoice {
    RowKernels kernels;
    CpuChoice() : kernels(ScalarKernels()) {
        kernels.edgeRow = EdgeRowSse2;
        kernels.embossRow = EmbossRowSse2;
        kernels.rotateRow = RotateRowSse2;
        __builtin_cpu_init();
        if (__builtin_cpu_supports("ssse3")) {
            kernels.bgrToLuma = BgrToLumaSsse3;
            kernels.greyToBgr = GreyToBgrSsse3;
        }
    }
};

}  // namespace

const RowKernels& FastestKernels() {
    static const CpuChoice choice;
    return choice.kernels;
}

}  // namespace zvp::rows

#else

namespace zvp::rows {
const RowKernels& FastestKernels() {
    return ScalarKernels();
}
}  // namespace zvp::rows

#endif
