#include "imaging/dip_convert.h"

#include <cstring>

namespace zvp {
namespace {

enum class Counting { kRaw, kRaised };

// Counts both luminance bytes of every group. Four interleaved tables keep
// consecutive equal values (flat paper) from stalling on one counter.
void CountLuma(uint32_t* histogram, const uint8_t* frame, size_t groups, Counting counting) {
    uint32_t partial[4][kHistogramBins] = {};
    size_t g = 0;
    for (; g + 2 <= groups; g += 2) {
        const uint8_t* in = frame + 4 * g;
        if (counting == Counting::kRaised) {
            ++partial[0][RaiseLuma(in[1])];
            ++partial[1][RaiseLuma(in[3])];
            ++partial[2][RaiseLuma(in[5])];
            ++partial[3][RaiseLuma(in[7])];
        } else {
            ++partial[0][in[1]];
            ++partial[1][in[3]];
            ++partial[2][in[5]];
            ++partial[3][in[7]];
        }
    }
    if (g < groups) {
        const uint8_t* in = frame + 4 * g;
        const bool raised = counting == Counting::kRaised;
        ++partial[0][raised ? RaiseLuma(in[1]) : in[1]];
        ++partial[1][raised ? RaiseLuma(in[3]) : in[3]];
    }
    for (size_t bin = 0; bin < kHistogramBins; ++bin) {
        histogram[bin] = partial[0][bin] + partial[1][bin] + partial[2][bin] + partial[3][bin];
    }
}

// The groups a conversion in this order actually converts (all or none of a
// bottom-up frame), so the counts always add up to the converted pixels.
size_t ConvertedGroups(size_t length, RowOrder order) {
    FrameGeometry geometry{};
    if (order == RowOrder::kBottomUp && !GeometryFromFrameLength(length, geometry)) {
        return 0;
    }
    return length / 4;
}

void FillHistogram(uint32_t* histogram, const uint8_t* frame, size_t length, RowOrder order,
                   Counting counting) {
    if (histogram == nullptr) {
        return;
    }
    std::memset(histogram, 0, kHistogramBins * sizeof histogram[0]);
    CountLuma(histogram, frame, ConvertedGroups(length, order), counting);
}

}  // namespace

int ConvertFrame(uint8_t* dst, const uint8_t* frame, size_t length, uint32_t* histogram,
                 uint8_t threshold, uint8_t mode, RowOrder order) {
    const YuvKernels& kernels = FastestYuvKernels();
    switch (mode) {
        case kDipColour:
            ConvertInOrder(dst, frame, length, order, threshold, kernels.colour);
            return 0;
        case kDipColourHistogram:
            FillHistogram(histogram, frame, length, order, Counting::kRaised);
            ConvertInOrder(dst, frame, length, order, threshold, kernels.colourRaised);
            return 0;
        case kDipGreyHistogram:
            FillHistogram(histogram, frame, length, order, Counting::kRaised);
            ConvertInOrder(dst, frame, length, order, threshold, kernels.grey);
            return 0;
        case kDipGrey:
            ConvertInOrder(dst, frame, length, order, threshold, kernels.grey);
            return 0;
        case kDipBinarize:
            FillHistogram(histogram, frame, length, order, Counting::kRaw);
            ConvertInOrder(dst, frame, length, order, threshold, kernels.twoLevel);
            return 0;
        case kDipNegative:
            ConvertInOrder(dst, frame, length, order, threshold, kernels.inverted);
            return 0;
        case kDipEdge:
        case kDipEmboss:
            ConvertInOrder(dst, frame, length, order, threshold, kernels.grey);
            return 1;
        case kDipRotate:
        case kDipSharpen:
            ConvertInOrder(dst, frame, length, order, threshold, kernels.colour);
            return 1;
        default:
            return 0;
    }
}

}  // namespace zvp
