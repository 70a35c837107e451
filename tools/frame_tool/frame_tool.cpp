/*
 * A command-line tool that reads one raw camera frame from a file, runs it through
 * ImageProcessor's conversion and filter for a chosen mode, and writes the result as a BMP or JPEG
 * still. FrameToolMain first parses the arguments into FrameToolOptions, then RunFrameTool checks
 * the output's extension, reads the frame, works out its geometry from the file's length alone,
 * builds the picture header, converts, filters and writes. Each error comes back as text and is
 * printed with a "zvp-frame: " prefix.
 */
#include "tools/frame_tool/frame_tool.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "imaging/image_processor.h"

namespace zvp {
namespace {

constexpr std::string_view kUsage =
    "usage: zvp-frame INPUT OUTPUT [--mode N] [--threshold T] [--rotate DEG] [--sharpen A]";

// The modes that make a picture; 0 converts nothing and is not offered.
constexpr std::array<uint8_t, 10> kPictureModes = {
    kDipEdge, kDipEmboss,   kDipRotate,        kDipSharpen, kDipNegative,
    kDipGrey, kDipBinarize, kDipGreyHistogram, kDipColour,  kDipColourHistogram};

// Succeeds only when from_chars consumed the whole text: "12x" stops early and fails, empty text
// fails, and a number beyond int's range reports a failure.
bool ParseWhole(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, value);
    return failure == std::errc() && stop == end && !text.empty();
}

// One numeric option's value within [low, high].
bool ParseInRange(std::string_view name, std::string_view text, int low, int high, int& value,
                  std::string& error) {
    // For example "--threshold 300" gives "--threshold takes a whole number from 0 to 255, not
    // '300'".
    if (!ParseWhole(text, value) || value < low || value > high) {
        error = std::string(name) + " takes a whole number from " + std::to_string(low) + " to " +
                std::to_string(high) + ", not '" + std::string(text) + "'";
        return false;
    }
    return true;
}

// Lower-cased so that "photo.JPG" and "photo.jpg" are treated alike.
std::string LowerExtension(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// The still format told by the output's extension; 0 for none we write.
int FormatOfOutput(const std::filesystem::path& path) {
    const std::string extension = LowerExtension(path);
    if (extension == ".bmp") {
        return kStillFormatBmp;
    }
    if (extension == ".jpg" || extension == ".jpeg") {
        return kStillFormatJpeg;
    }
    return 0;
}

bool ReadFrame(const std::filesystem::path& path, std::vector<uint8_t>& frame, std::string& error) {
    std::error_code failure;
    // The size is checked before anything is read, so a file whose length matches none of the
    // three frame sizes is rejected without being loaded.
    const uintmax_t size = std::filesystem::file_size(path, failure);
    if (failure) {
        error = "cannot read " + path.string() + ": " + failure.message();
        return false;
    }
    FrameGeometry geometry{};
    if (!GeometryFromFrameLength(static_cast<size_t>(size), geometry)) {
        error = path.string() + " is " + std::to_string(size) + " bytes; a camera frame is " +
                std::to_string(kQuarterFrameBytes) + ", " + std::to_string(kHalfFrameBytes) +
                " or " + std::to_string(kFullFrameBytes) + " bytes";
        return false;
    }
    frame.resize(static_cast<size_t>(size));
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(frame.data()), static_cast<std::streamsize>(size))) {
        error = "cannot read " + path.string();
        return false;
    }
    return true;
}

}  // namespace

bool ParseFrameToolArguments(std::span<const std::string_view> arguments, FrameToolOptions& options,
                             std::string& error) {
    // Options and file names may come in any order: an argument starting with "--" takes the next
    // argument as its value, and every other argument counts as a file. A repeated option
    // overwrites its earlier value.
    std::vector<std::string_view> files;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (!argument.starts_with("--")) {
            files.push_back(argument);
            continue;
        }
        // An option given as the very last argument has no value to take.
        if (i + 1 == arguments.size()) {
            error = std::string(argument) + " needs a value";
            return false;
        }
        const std::string_view value = arguments[++i];
        int number = 0;
        if (argument == "--mode") {
            // The number must parse and also be one of kPictureModes.
            if (!ParseWhole(value, number) || std::find(kPictureModes.begin(), kPictureModes.end(),
                                                        number) == kPictureModes.end()) {
                error = "unknown mode '" + std::string(value) +
                        "'; the modes are 128, 144, 64, 80, 32, 96, 1, 2, 3 and 4";
                return false;
            }
            options.mode = static_cast<uint8_t>(number);
        } else if (argument == "--threshold") {
            if (!ParseInRange(argument, value, 0, 255, number, error)) {
                return false;
            }
            options.threshold = static_cast<uint8_t>(number);
        } else if (argument == "--rotate") {
            if (!ParseInRange(argument, value, -180, 180, options.rotateDegrees, error)) {
                return false;
            }
        } else if (argument == "--sharpen") {
            if (!ParseInRange(argument, value, 0, 16, options.sharpenAmount, error)) {
                return false;
            }
        } else {
            error = "unknown option " + std::string(argument);
            return false;
        }
    }
    // Exactly two file names are required, input then output; any other count prints the usage
    // line.
    if (files.size() != 2) {
        error = std::string(kUsage);
        return false;
    }
    options.input = files[0];
    options.output = files[1];
    return true;
}

bool RunFrameTool(const FrameToolOptions& options, std::string& error) {
    const std::filesystem::path output = options.output;
    // The extension is checked first, so a bad output name fails before the input is read.
    const int format = FormatOfOutput(output);
    if (format == 0) {
        error = output.string() + ": the output's name must end in .bmp, .jpg or .jpeg";
        return false;
    }
    std::vector<uint8_t> frame;
    if (!ReadFrame(options.input, frame, error)) {
        return false;
    }
    FrameGeometry geometry{};
    // The result is not checked because ReadFrame has already accepted this length.
    GeometryFromFrameLength(frame.size(), geometry);
    PictureHeader header{};
    // Passes the ratio of the full frame width to this frame's width.
    BuildPictureHeader(header, kFullWidth / geometry.width);

    const ImageProcessor processor;
    std::vector<uint8_t> picture(header.biSizeImage);
    std::array<uint32_t, kHistogramBins> histogram{};
    // Shifts the signed degrees by kRotationSliderCentre, so 0 degrees becomes the slider's
    // centre.
    const uint32_t rotationSlider =
        static_cast<uint32_t>(options.rotateDegrees + static_cast<int>(kRotationSliderCentre));
    // The filter runs only when ConvertFrame returns 1; for any other return the filter is skipped
    // and the buffer is written as it stands.
    if (processor.ConvertFrame(picture.data(), frame.data(), frame.size(), histogram.data(),
                               options.threshold, options.mode, 1) == 1 &&
        processor.ApplyToolkitFilter(picture.data(), header, rotationSlider,
                                     static_cast<uint32_t>(options.sharpenAmount),
                                     options.mode) != 1) {
        error =
            "the filter of mode " + std::to_string(options.mode) + " could not take the picture";
        return false;
    }
    // The file format follows the output's extension chosen above.
    if (processor.WriteStillFile(output, header, picture.data(), format) != 1) {
        error = "cannot write " + output.string();
        return false;
    }
    return true;
}

// Returns 2 for bad arguments, 1 when the run fails and 0 on success.
int FrameToolMain(std::span<const std::string_view> arguments, std::ostream& errors) {
    FrameToolOptions options;
    std::string error;
    if (!ParseFrameToolArguments(arguments, options, error)) {
        errors << "zvp-frame: " << error << '\n';
        return 2;
    }
    if (!RunFrameTool(options, error)) {
        errors << "zvp-frame: " << error << '\n';
        return 1;
    }
    return 0;
}

}  // namespace zvp
