// SSSE3 twins of the frame conversions, eight camera groups (sixteen pixels)
// at a time, used when the processor reports SSSE3, and AVX2 twins of the
// colour conversions doing sixteen groups at a time. They produce exactly the
// scalar kernels' bytes: the chroma terms of the colour conversions are the
// same 32-bit products shifted right by 8 and the final addition saturates
// to 0..255 as the clamp does; the grey and two-level ones only pick and
// compare luminance bytes. The mirrored twins cost nothing extra: the
// shuffles that interleave the channels into 24-bit pixels take their pixels
// in reverse order, and the blocks are read from the row's end.
#include "imaging/yuv_rows.h"

#if defined(__SSE2__)

#include <emmintrin.h>
#include <immintrin.h>
#include <tmmintrin.h>

#include <array>
#include <vector>

namespace zvp {
namespace {

using ByteMask = std::array<uint8_t, 16>;

constexpr bool IsMirrored(RowStore store) {
    return store == RowStore::kMirrored;
}

// The value (pixel) that output pixel `pixel` of 16 takes.
constexpr uint8_t SourcePixel(int pixel, RowStore store) {
    return static_cast<uint8_t>(IsMirrored(store) ? 15 - pixel : pixel);
}

// Masks placing 16 values of one channel into three 16-byte blocks of
// 24-bit pixels; 0x80 leaves a byte to the other channels.
constexpr std::array<ByteMask, 3> InterleaveMasks(int channel, RowStore store) {
    std::array<ByteMask, 3> masks{};
    for (int block = 0; block < 3; ++block) {
        for (int lane = 0; lane < 16; ++lane) {
            const int index = 16 * block + lane;
            masks[block][lane] = index % 3 == channel ? SourcePixel(index / 3, store) : 0x80;
        }
    }
    return masks;
}

// Masks repeating each of 16 bytes three times across three 16-byte blocks.
constexpr std::array<ByteMask, 3> SpreadMasks(RowStore store) {
    std::array<ByteMask, 3> masks{};
    for (int block = 0; block < 3; ++block) {
        for (int lane = 0; lane < 16; ++lane) {
            masks[block][lane] = SourcePixel((16 * block + lane) / 3, store);
        }
    }
    return masks;
}

// Both stores' masks, indexed by RowStore.
struct StoreMasks {
    std::array<ByteMask, 3> blue;
    std::array<ByteMask, 3> green;
    std::array<ByteMask, 3> red;
    std::array<ByteMask, 3> spread;
};
constexpr StoreMasks MasksFor(RowStore store) {
    return {InterleaveMasks(0, store), InterleaveMasks(1, store), InterleaveMasks(2, store),
            SpreadMasks(store)};
}
constexpr StoreMasks kStoreMasks[2] = {MasksFor(RowStore::kForward), MasksFor(RowStore::kMirrored)};

constexpr const StoreMasks& MasksOf(RowStore store) {
    return kStoreMasks[IsMirrored(store) ? 1 : 0];
}

// The output is written from the start of the row on, `done` groups at a
// time, in both stores: a mirrored row takes its source groups from the end,
// so that the stores run forwards through memory, as the processor streams
// them best (walking the stores backwards cost a quarter more at 1280 wide).
// The source group of the block at `done`, and the first source group of
// the rest of the row once `done` are written.
constexpr size_t SourceGroup(size_t done, size_t n, size_t groups, RowStore store) {
    return IsMirrored(store) ? groups - done - n : done;
}
constexpr size_t TailSource(size_t done, RowStore store) {
    return IsMirrored(store) ? 0 : done;
}

inline __m128i Mask(const ByteMask& mask) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask.data()));
}

// Two 16-bit coefficients for the (Cr, Cb) pair of a group, as one 32-bit
// lane that multiplies a group's chroma pair.
inline int CoefficientPair(int forCr, int forCb) {
    return static_cast<int>((static_cast<uint32_t>(forCb) << 16) |
                            (static_cast<uint32_t>(forCr) & 0xFFFF));
}

inline __m128i Coefficients(int forCr, int forCb) {
    return _mm_set1_epi32(CoefficientPair(forCr, forCb));
}

// The chroma term of eight groups as 16-bit values, one per group.
inline __m128i Term(__m128i chroma0, __m128i chroma1, __m128i coefficients) {
    return _mm_packs_epi32(_mm_srai_epi32(_mm_madd_epi16(chroma0, coefficients), 8),
                           _mm_srai_epi32(_mm_madd_epi16(chroma1, coefficients), 8));
}

// Luminance plus the pair's term for sixteen pixels, saturated to bytes.
inline __m128i Channel(__m128i luma0, __m128i luma1, __m128i term) {
    return _mm_packus_epi16(_mm_add_epi16(luma0, _mm_unpacklo_epi16(term, term)),
                            _mm_add_epi16(luma1, _mm_unpackhi_epi16(term, term)));
}

enum class Variant { kStandard, kRaised, kInverted };

template <Variant kVariant, RowStore kStore>
__attribute__((target("ssse3"))) void ConvertColourSsse3(uint8_t* dst, const uint8_t* src,
                                                         size_t groups, uint8_t threshold) {
    constexpr const StoreMasks& kMasks = MasksOf(kStore);
    const __m128i lowBytes = _mm_set1_epi16(0x00FF);
    const __m128i centre = _mm_set1_epi16(kChromaCentre);
    const __m128i floor = _mm_set1_epi16(kRaisedLumaFloor);
    const __m128i blueCoefficients = Coefficients(0, kBlueFromCb);
    const __m128i greenCoefficients = Coefficients(-kGreenFromCr, -kGreenFromCb);
    const __m128i redCoefficients = Coefficients(kRedFromCr, 0);
    size_t done = 0;
    for (; done + 8 <= groups; done += 8) {
        const uint8_t* in = src + 4 * SourceGroup(done, 8, groups, kStore);
        const __m128i in0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        const __m128i in1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16));
        __m128i luma0 = _mm_srli_epi16(in0, 8);  // pixels 0..7
        __m128i luma1 = _mm_srli_epi16(in1, 8);  // pixels 8..15
        if constexpr (kVariant == Variant::kRaised) {
            luma0 = _mm_max_epi16(luma0, floor);
            luma1 = _mm_max_epi16(luma1, floor);
        }
        // (Cr − 128, Cb − 128) pairs of groups 0..3 and 4..7.
        const __m128i chroma0 = _mm_sub_epi16(_mm_and_si128(in0, lowBytes), centre);
        const __m128i chroma1 = _mm_sub_epi16(_mm_and_si128(in1, lowBytes), centre);
        __m128i blue = Channel(luma0, luma1, Term(chroma0, chroma1, blueCoefficients));
        __m128i green = Channel(luma0, luma1, Term(chroma0, chroma1, greenCoefficients));
        __m128i red = Channel(luma0, luma1, Term(chroma0, chroma1, redCoefficients));
        if constexpr (kVariant == Variant::kInverted) {
            const __m128i all = _mm_set1_epi8(static_cast<char>(0xFF));
            blue = _mm_xor_si128(blue, all);
            green = _mm_xor_si128(green, all);
            red = _mm_xor_si128(red, all);
        }
        auto* out = reinterpret_cast<__m128i*>(dst + 6 * done);
        for (int block = 0; block < 3; ++block) {
            const __m128i pixels =
                _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(blue, Mask(kMasks.blue[block])),
                                          _mm_shuffle_epi8(green, Mask(kMasks.green[block]))),
                             _mm_shuffle_epi8(red, Mask(kMasks.red[block])));
            _mm_storeu_si128(out + block, pixels);
        }
    }
    constexpr PixelOp kOp = kVariant == Variant::kStandard ? PixelOp::kColour
                            : kVariant == Variant::kRaised ? PixelOp::kColourRaised
                                                           : PixelOp::kInverted;
    ConvertGroups<kOp, kStore>(dst + 6 * done, src + 4 * TailSource(done, kStore), groups - done,
                               threshold);
}

__attribute__((target("avx2"))) inline __m256i Mask256(const ByteMask& mask) {
    return _mm256_broadcastsi128_si256(Mask(mask));
}

// Each 128-bit lane works as the SSSE3 twin does: lanes of both loads hold
// groups 0-3, 4-7 and 8-11, 12-15, so the packs leave pixels in the quarter
// order 0-7, 16-23 | 8-15, 24-31, which one permutation mends.
__attribute__((target("avx2"))) inline __m256i Term256(__m256i chroma0, __m256i chroma1,
                                                       __m256i coefficients) {
    return _mm256_packs_epi32(_mm256_srai_epi32(_mm256_madd_epi16(chroma0, coefficients), 8),
                              _mm256_srai_epi32(_mm256_madd_epi16(chroma1, coefficients), 8));
}

__attribute__((target("avx2"))) inline __m256i Channel256(__m256i luma0, __m256i luma1,
                                                          __m256i term) {
    const __m256i bytes =
        _mm256_packus_epi16(_mm256_add_epi16(luma0, _mm256_unpacklo_epi16(term, term)),
                            _mm256_add_epi16(luma1, _mm256_unpackhi_epi16(term, term)));
    return _mm256_permute4x64_epi64(bytes, 0xD8);
}

template <Variant kVariant, RowStore kStore>
__attribute__((target("avx2"))) void ConvertColourAvx2(uint8_t* dst, const uint8_t* src,
                                                       size_t groups, uint8_t threshold) {
    constexpr const StoreMasks& kMasks = MasksOf(kStore);
    const __m256i lowBytes = _mm256_set1_epi16(0x00FF);
    const __m256i centre = _mm256_set1_epi16(kChromaCentre);
    const __m256i floor = _mm256_set1_epi16(kRaisedLumaFloor);
    const __m256i blueCoefficients = _mm256_set1_epi32(CoefficientPair(0, kBlueFromCb));
    const __m256i greenCoefficients =
        _mm256_set1_epi32(CoefficientPair(-kGreenFromCr, -kGreenFromCb));
    const __m256i redCoefficients = _mm256_set1_epi32(CoefficientPair(kRedFromCr, 0));
    size_t done = 0;
    for (; done + 16 <= groups; done += 16) {
        const uint8_t* in = src + 4 * SourceGroup(done, 16, groups, kStore);
        const __m256i in0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
        const __m256i in1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 32));
        __m256i luma0 = _mm256_srli_epi16(in0, 8);
        __m256i luma1 = _mm256_srli_epi16(in1, 8);
        if constexpr (kVariant == Variant::kRaised) {
            luma0 = _mm256_max_epi16(luma0, floor);
            luma1 = _mm256_max_epi16(luma1, floor);
        }
        const __m256i chroma0 = _mm256_sub_epi16(_mm256_and_si256(in0, lowBytes), centre);
        const __m256i chroma1 = _mm256_sub_epi16(_mm256_and_si256(in1, lowBytes), centre);
        __m256i blue = Channel256(luma0, luma1, Term256(chroma0, chroma1, blueCoefficients));
        __m256i green = Channel256(luma0, luma1, Term256(chroma0, chroma1, greenCoefficients));
        __m256i red = Channel256(luma0, luma1, Term256(chroma0, chroma1, redCoefficients));
        if constexpr (kVariant == Variant::kInverted) {
            const __m256i all = _mm256_set1_epi8(static_cast<char>(0xFF));
            blue = _mm256_xor_si256(blue, all);
            green = _mm256_xor_si256(green, all);
            red = _mm256_xor_si256(red, all);
        }
        // Block b of each lane: bytes 16b.. of pixels 0-15 (low lane) and of
        // pixels 16-31 (high lane); mirrored, of pixels 15-0 and 31-16, and
        // then the high lane's blocks come first.
        __m256i blocks[3];
        for (int block = 0; block < 3; ++block) {
            blocks[block] = _mm256_or_si256(
                _mm256_or_si256(_mm256_shuffle_epi8(blue, Mask256(kMasks.blue[block])),
                                _mm256_shuffle_epi8(green, Mask256(kMasks.green[block]))),
                _mm256_shuffle_epi8(red, Mask256(kMasks.red[block])));
        }
        auto* out = reinterpret_cast<__m256i*>(dst + 6 * done);
        if constexpr (IsMirrored(kStore)) {
            _mm256_storeu_si256(out, _mm256_permute2x128_si256(blocks[0], blocks[1], 0x31));
            _mm256_storeu_si256(out + 1, _mm256_permute2x128_si256(blocks[2], blocks[0], 0x21));
            _mm256_storeu_si256(out + 2, _mm256_permute2x128_si256(blocks[1], blocks[2], 0x20));
        } else {
            _mm256_storeu_si256(out, _mm256_permute2x128_si256(blocks[0], blocks[1], 0x20));
            _mm256_storeu_si256(out + 1, _mm256_permute2x128_si256(blocks[2], blocks[0], 0x30));
            _mm256_storeu_si256(out + 2, _mm256_permute2x128_si256(blocks[1], blocks[2], 0x31));
        }
    }
    ConvertColourSsse3<kVariant, kStore>(dst + 6 * done, src + 4 * TailSource(done, kStore),
                                         groups - done, threshold);
}

// The luminance bytes of eight groups (sixteen pixels) in pixel order.
inline __m128i LumaOfGroups(const uint8_t* src) {
    const __m128i in0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i in1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 16));
    return _mm_packus_epi16(_mm_srli_epi16(in0, 8), _mm_srli_epi16(in1, 8));
}

// Sixteen bytes written as sixteen grey 24-bit pixels.
template <RowStore kStore>
__attribute__((target("ssse3"))) inline void StoreGrey(uint8_t* dst, __m128i levels) {
    auto* out = reinterpret_cast<__m128i*>(dst);
    for (int block = 0; block < 3; ++block) {
        _mm_storeu_si128(out + block,
                         _mm_shuffle_epi8(levels, Mask(MasksOf(kStore).spread[block])));
    }
}

template <RowStore kStore>
__attribute__((target("ssse3"))) void ConvertGreySsse3(uint8_t* dst, const uint8_t* src,
                                                       size_t groups, uint8_t threshold) {
    const __m128i floor = _mm_set1_epi8(static_cast<char>(kRaisedLumaFloor));
    size_t done = 0;
    for (; done + 8 <= groups; done += 8) {
        const uint8_t* in = src + 4 * SourceGroup(done, 8, groups, kStore);
        StoreGrey<kStore>(dst + 6 * done, _mm_max_epu8(LumaOfGroups(in), floor));
    }
    ConvertGroups<PixelOp::kGrey, kStore>(dst + 6 * done, src + 4 * TailSource(done, kStore),
                                          groups - done, threshold);
}

template <RowStore kStore>
__attribute__((target("ssse3"))) void ConvertTwoLevelSsse3(uint8_t* dst, const uint8_t* src,
                                                           size_t groups, uint8_t threshold) {
    // Unsigned "threshold < y" as a signed comparison of both moved by 128.
    const __m128i bias = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i limit = _mm_set1_epi8(static_cast<char>(threshold ^ 0x80));
    const __m128i high = _mm_set1_epi8(static_cast<char>(kTwoLevelHigh));
    const __m128i low = _mm_set1_epi8(static_cast<char>(kTwoLevelLow));
    size_t done = 0;
    for (; done + 8 <= groups; done += 8) {
        const __m128i luma = LumaOfGroups(src + 4 * SourceGroup(done, 8, groups, kStore));
        const __m128i above = _mm_cmpgt_epi8(_mm_xor_si128(luma, bias), limit);
        StoreGrey<kStore>(dst + 6 * done,
                          _mm_or_si128(_mm_and_si128(above, high), _mm_andnot_si128(above, low)));
    }
    ConvertGroups<PixelOp::kTwoLevel, kStore>(dst + 6 * done, src + 4 * TailSource(done, kStore),
                                              groups - done, threshold);
}

template <Variant kVariant>
constexpr RowKernel Ssse3Colour() {
    return {ConvertColourSsse3<kVariant, RowStore::kForward>,
            ConvertColourSsse3<kVariant, RowStore::kMirrored>};
}

template <Variant kVariant>
constexpr RowKernel Avx2Colour() {
    return {ConvertColourAvx2<kVariant, RowStore::kForward>,
            ConvertColourAvx2<kVariant, RowStore::kMirrored>};
}

struct CpuChoice {
    std::vector<NamedYuvKernels> sets;
    CpuChoice() {
        __builtin_cpu_init();
        sets.push_back({"scalar", ScalarYuvKernels()});
        if (!__builtin_cpu_supports("ssse3")) {
            return;
        }
        YuvKernels ssse3 = ScalarYuvKernels();
        ssse3.colour = Ssse3Colour<Variant::kStandard>();
        ssse3.colourRaised = Ssse3Colour<Variant::kRaised>();
        ssse3.inverted = Ssse3Colour<Variant::kInverted>();
        ssse3.grey = {ConvertGreySsse3<RowStore::kForward>, ConvertGreySsse3<RowStore::kMirrored>};
        ssse3.twoLevel = {ConvertTwoLevelSsse3<RowStore::kForward>,
                          ConvertTwoLevelSsse3<RowStore::kMirrored>};
        sets.push_back({"ssse3", ssse3});
        if (__builtin_cpu_supports("avx2")) {
            // Grey and two-level stay SSSE3: they only move bytes.
            YuvKernels avx2 = ssse3;
            avx2.colour = Avx2Colour<Variant::kStandard>();
            avx2.colourRaised = Avx2Colour<Variant::kRaised>();
            avx2.inverted = Avx2Colour<Variant::kInverted>();
            sets.push_back({"avx2", avx2});
        }
    }
};

const CpuChoice& Choice() {
    static const CpuChoice choice;
    return choice;
}

}  // namespace

const YuvKernels& FastestYuvKernels() {
    return Choice().sets.back().kernels;
}

std::span<const NamedYuvKernels> SupportedYuvKernels() {
    return Choice().sets;
}

}  // namespace zvp

#else

namespace zvp {
const YuvKernels& FastestYuvKernels() {
    return ScalarYuvKernels();
}

std::span<const NamedYuvKernels> SupportedYuvKernels() {
    static const NamedYuvKernels sets[] = {{"scalar", ScalarYuvKernels()}};
    return sets;
}
}  // namespace zvp

#endif
