// zvp-frame: converts one raw camera frame, as the camera sends it, through an
// image-processing mode and writes the picture as a BMP or JPEG file, for
// people who inspect what a camera delivers.
//
//   zvp-frame INPUT OUTPUT [--mode N] [--threshold T] [--rotate DEG] [--sharpen A]
//
// The frame's geometry comes from its length, as the viewer's conversion
// tells it. Exit status 0 on success, 1 when the frame cannot be read,
// converted or written (one line on the error stream, and no file left under
// OUTPUT), 2 for a command line it does not understand.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace zvp {

struct FrameToolOptions {
    std::string input;
    std::string output;
    uint8_t mode = 128;       // colour
    uint8_t threshold = 128;  // binarization threshold of mode 96
    int rotateDegrees = 0;    // -180 to 180, mode 3
    int sharpenAmount = 8;    // 0 to 16, mode 4
};

// Reads the command line (without the program name). False with a one-line
// reason in `error` when it is not one the tool understands.
bool ParseFrameToolArguments(std::span<const std::string_view> arguments, FrameToolOptions& options,
                             std::string& error);

// Converts and writes as the options say. False with a one-line reason in
// `error`; OUTPUT is then left as it was.
bool RunFrameTool(const FrameToolOptions& options, std::string& error);

// The whole program: parses, runs, reports on `errors`; returns the exit status.
int FrameToolMain(std::span<const std::string_view> arguments, std::ostream& errors);

}  // namespace zvp
