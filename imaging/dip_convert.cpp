#include "imaging/dip_convert.h"

#include <cstring>

namespace zvp {
namespace {

enum class Counting { kRaw, kRaised };

// Counts both luminance bytes of every group. Eight interleaved tables keep
// consecutive equal values (flat paper) from waiting on one counter, and
// let the processor retire several counts a cycle. Raised luminance differs
// from the raw byte only below the floor, where every value becomes the
// floor, so its counts are the raw counts with the bins below the floor
// added into the floor's bin, rather than a raise per pixel.
void CountLuma(uint32_t* histogram, const uint8_t* frame, size_t groups, Counting counting) {
    constexpr size_t kTables = 8;
    uint32_t partial[kTables][kHistogramBins] = {};
    size_t g = 0;
    for (; g + kTables / 2 <= groups; g += kTables / 2) {
        const uint8_t* in = frame + 4 * g;
        for (size_t t = 0; t < kTables; ++t) {
            ++partial[t][in[2 * t + 1]];
        }
    }
    for (size_t t = 0; g < groups; ++g, t += 2) {
        ++partial[t][frame[4 * g + 1]];
        ++partial[t + 1][frame[4 * g + 3]];
    }
    for (size_t bin = 0; bin < kHistogramBins; ++bin) {
        uint32_t sum = 0;
        for (size_t t = 0; t < kTables; ++t) {
            sum += partial[t][bin];
        }
        histogram[bin] = sum;
    }
    if (counting == Counting::kRaised) {
        for (size_t bin = 0; bin < kRaisedLumaFloor; ++bin) {
            histogram[kRaisedLumaFloor] += histogram[bin];
            histogram[bin] = 0;
        }
    }
}

void FillHistogram(uint32_t* histogram, const uint8_t* frame, size_t length, RowOrder order,
                   RowMirror mirror, Counting counting) {
    if (histogram == nullptr) {
        return;
    }
    std::memset(histogram, 0, kHistogramBins * sizeof histogram[0]);
    // Counted over the groups converted, so the counts add up to the pixels.
    CountLuma(histogram, frame, GroupsConverted(length, order, mirror), counting);
}

}  // namespace

int ConvertFrame(uint8_t* dst, const uint8_t* frame, size_t length, uint32_t* histogram,
                 uint8_t threshold, uint8_t mode, RowOrder order, RowMirror mirror) {
    const YuvKernels& kernels = FastestYuvKernels();
    const auto convert = [&](const RowKernel& kernel) {
        ConvertInOrder(dst, frame, length, order, threshold, kernel, mirror);
    };
    switch (mode) {
        case kDipColour:
            convert(kernels.colour);
            return 0;
        case kDipColourHistogram:
            FillHistogram(histogram, frame, length, order, mirror, Counting::kRaised);
            convert(kernels.colourRaised);
            return 0;
        case kDipGreyHistogram:
            FillHistogram(histogram, frame, length, order, mirror, Counting::kRaised);
            convert(kernels.grey);
            return 0;
        case kDipGrey:
            convert(kernels.grey);
            return 0;
        case kDipBinarize:
            FillHistogram(histogram, frame, length, order, mirror, Counting::kRaw);
            convert(kernels.twoLevel);
            return 0;
        case kDipNegative:
            convert(kernels.inverted);
            return 0;
        case kDipEdge:
        case kDipEmboss:
            convert(kernels.grey);
            return 1;
        case kDipRotate:
        case kDipSharpen:
            convert(kernels.colour);
            return 1;
        default:
            return 0;
    }
}

int ConvertWholeFrame(uint8_t* dst, const uint8_t* frame, size_t length, uint32_t* histogram,
                      uint8_t threshold, uint8_t mode, Orientation orientation) {
    FrameGeometry geometry{};
    if (!GeometryFromFrameLength(length, geometry)) {
        // As the bottom-up conversion of such a length: nothing converted.
        return ConvertFrame(dst, frame, length, histogram, threshold, mode, RowOrder::kBottomUp);
    }
    const RowOrder order = orientation.flip ? RowOrder::kStream : RowOrder::kBottomUp;
    return ConvertFrame(dst, frame, length, histogram, threshold, mode, order,
                        RowMirror{orientation.mirror, geometry.width});
}

}  // namespace zvp
