#include "imaging/yuv_rows.h"

namespace zvp {

const YuvKernels& ScalarYuvKernels() {
    static const YuvKernels kernels = {
        ConvertGroups<PixelOp::kColour>, ConvertGroups<PixelOp::kColourRaised>,
        ConvertGroups<PixelOp::kGrey>, ConvertGroups<PixelOp::kInverted>,
        ConvertGroups<PixelOp::kTwoLevel>};
    return kernels;
}

bool ConvertInOrder(uint8_t* dst, const uint8_t* src, size_t length, RowOrder order,
                    uint8_t threshold, GroupConverter convert) {
    if (order == RowOrder::kStream) {
        convert(dst, src, length / 4, threshold);
        return true;
    }
    FrameGeometry geometry{};
    if (!GeometryFromFrameLength(length, geometry)) {
        return false;
    }
    const size_t sourceRow = static_cast<size_t>(geometry.width) * 2;
    const size_t outputRow = static_cast<size_t>(geometry.width) * 3;
    const size_t groupsPerRow = static_cast<size_t>(geometry.width) / 2;
    for (int row = 0; row < geometry.height; ++row) {
        const uint8_t* in = src + sourceRow * static_cast<size_t>(geometry.height - 1 - row);
        convert(dst + outputRow * static_cast<size_t>(row), in, groupsPerRow, threshold);
    }
    return true;
}

}  // namespace zvp
