// A synthetic camera picture for recording tests and benchmarks: a page with
// lines of "text", a colour chart and a block that moves with the frame
// number, as a 640 x 512 bottom-up BGR bitmap. Encoders see detail and motion
// as with a real document, not a flat colour they would compress to nothing.
#pragma once

#include <cstdint>
#include <vector>

namespace zvp::recording::testing {

// sensorNoise adds a camera's grain (a few levels, different in every frame),
// which is what makes real pictures cost an encoder more than clean ones.
std::vector<std::uint8_t> MakeTestPicture(int frameNumber, bool sensorNoise = false);

// The pixel (x, y counted from the top) of a bottom-up picture, as B, G, R.
struct Bgr {
    std::uint8_t b, g, r;
};
Bgr PixelAt(const std::vector<std::uint8_t>& bottomUp, int x, int y);

}  // namespace zvp::recording::testing
