// Writes the synthetic document through every image-processing mode into a
// folder (BMP files, and the colour picture also as JPEG), so that a person
// can look at what each mode and filter makes of a document.
// Usage: imaging_gallery FOLDER [WIDTH HEIGHT]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "imaging/image_processor.h"
#include "tests/imaging/synthetic_document.h"

namespace {

// One output picture: the file name, the mode byte, and the two filter parameters. param1 is the
// rotation slider position, where 180 means 0 degrees, so 210 is +30, 90 is -90 and 0 is -180.
// param2 is the sharpness level.
struct GalleryEntry {
    const char* name;
    uint8_t mode;
    uint32_t param1;
    uint32_t param2;
};

constexpr GalleryEntry kEntries[] = {
    {"colour", 128, 180, 8},  {"colour_histogram", 144, 180, 8}, {"grey", 64, 180, 8},
    {"negative", 32, 180, 8}, {"binarize", 96, 180, 8},          {"edge", 1, 180, 8},
    {"emboss", 2, 180, 8},    {"rotate_plus30", 3, 210, 8},      {"rotate_minus90", 3, 90, 8},
    {"rotate_180", 3, 0, 8},  {"sharpen_16", 4, 180, 16},        {"sharpen_0", 4, 180, 0},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [WIDTH HEIGHT]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // The size is read only when both WIDTH and HEIGHT are given; otherwise it is 640×512.
    const int width = argc >= 4 ? std::atoi(argv[2]) : 640;
    const int height = argc >= 4 ? std::atoi(argv[3]) : 512;
    const std::vector<uint8_t> frame = zvp::testing::SyntheticDocumentFrame(width, height);
    zvp::PictureHeader header{};
    // Laid out as a bitmap info header: 40 bytes, one plane, 24 bits, no compression, and
    // width·height·3 image bytes.
    header = {40, width, height, 1, 24, 0, static_cast<uint32_t>(width * height * 3), 0, 0, 0, 0};
    const zvp::ImageProcessor processor;
    std::vector<uint8_t> picture(header.biSizeImage);
    std::vector<uint32_t> histogram(256);
    int failures = 0;
    for (const GalleryEntry& entry : kEntries) {
        // The toolkit filter runs only after a conversion that returned 1, and only its result
        // counts as a failure then. The picture is written in either case.
        if (processor.ConvertFrame(picture.data(), frame.data(), frame.size(), histogram.data(),
                                   128, entry.mode, 1) == 1 &&
            processor.ApplyToolkitFilter(picture.data(), header, entry.param1, entry.param2,
                                         entry.mode) != 1) {
            ++failures;
        }
        const std::filesystem::path path = folder / (std::string(entry.name) + ".bmp");
        if (processor.WriteStillFile(path, header, picture.data(), zvp::kStillFormatBmp) != 1) {
            ++failures;
        }
        // Only the plain colour entry (mode 128) also goes out as JPEG; colour_histogram is 144.
        if (entry.mode == 128 &&
            processor.WriteStillFile(folder / "colour.jpg", header, picture.data(),
                                     zvp::kStillFormatJpeg) != 1) {
            ++failures;
        }
    }
    std::printf("%d failures\n", failures);
    // Exit status 0 means no failures, 1 means some failed, and 2 means usage.
    return failures == 0 ? 0 : 1;
}
