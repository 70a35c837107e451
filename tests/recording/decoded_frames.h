// Decodes the frames of a recorded AVI file with FFmpeg's own decoders, as a
// player would: the frames its index lists, in order, back to 640 x 512
// bottom-up BGR pictures like the ones handed to the recorder.
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

namespace zvp::recording::testing {

// The picture of frame `index`; empty when the file cannot be read or decoded.
std::vector<std::uint8_t> DecodeFrame(const std::filesystem::path& file, std::size_t index);

// Peak signal-to-noise ratio of two pictures of the same size, in dB
// (infinite when they are equal).
double PeakSignalToNoise(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b);

}  // namespace zvp::recording::testing
