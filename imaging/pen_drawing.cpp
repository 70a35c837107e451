/*
 * Maps pen colours to RGB and picture pixels to document units, and keeps the strokes under one
 * lock, raising a version counter on each edit that changes them. Snapshot copies the strokes out
 * so readers can draw without holding the lock.
 */
#include "imaging/pen_drawing.h"

#include <algorithm>

namespace zvp {

PenRgb RgbOf(PenColour colour) {
    switch (colour) {
        case PenColour::kRed:
            return {230, 0, 0};
        case PenColour::kBlue:
            return {0, 64, 230};
        case PenColour::kGreen:
            return {0, 170, 0};
        case PenColour::kBlack:
            return {0, 0, 0};
        case PenColour::kYellow:
            return {255, 220, 0};
    }
    // Reached only for a value outside the enumerators, which gets the default red.
    return {230, 0, 0};
}

namespace {

uint16_t PenUnitOf(int32_t pixel, uint32_t extent) {
    if (extent == 0) {
        return 0;
    }
    const uint64_t clamped =
        std::min<uint64_t>(static_cast<uint64_t>(std::max(pixel, 0)), extent - 1);
    // Takes the pixel's centre: with extent 4, pixel 1 gives (3 * 65536) / 8 = 24576.
    const uint64_t units = ((2 * clamped + 1) * kPenUnits) / (2 * uint64_t{extent});
    return static_cast<uint16_t>(std::min<uint64_t>(units, kPenUnits - 1));
}

}  // namespace

PenPoint PenPointOfPixel(int32_t x, int32_t y, uint32_t width, uint32_t height) {
    return {PenUnitOf(x, width), PenUnitOf(y, height)};
}

void PenDrawing::BeginStroke(PenColour colour, PenPoint at) {
    std::lock_guard hold(lock_);
    strokes_.push_back({colour, {at}});
    ++version_;
}

void PenDrawing::ExtendStroke(PenPoint to) {
    std::lock_guard hold(lock_);
    if (strokes_.empty()) {
        return;
    }
    strokes_.back().points.push_back(to);
    ++version_;
}

void PenDrawing::Clear() {
    std::lock_guard hold(lock_);
    // Only a clear that removes strokes changes the version, so clearing an empty drawing leaves
    // readers' copies current.
    if (!strokes_.empty()) {
        strokes_.clear();
        ++version_;
    }
}

bool PenDrawing::Empty() const {
    std::lock_guard hold(lock_);
    return strokes_.empty();
}

std::vector<PenStroke> PenDrawing::Snapshot() const {
    std::lock_guard hold(lock_);
    return strokes_;
}

uint32_t PenDrawing::Version() const {
    std::lock_guard hold(lock_);
    return version_;
}

}  // namespace zvp
