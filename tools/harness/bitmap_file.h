// Screenshots and pictures that scenarios compare are plain 24-bit BMP files:
// every viewer on the machine reads them and ImageMagick turns them into PNG.
// No platform headers here; the layout is the BMP file format's own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

namespace zvp::harness {

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

// Lets test failures show a colour as (r, g, b).
void PrintTo(const Rgb& colour, std::ostream* out);

// A picture held top row first, three bytes per pixel in blue, green, red
// order (the order of a 24-bit DIB), rows packed without padding.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgr;

    // The pixel at (x, y) from the top left; nothing outside the picture.
    std::optional<Rgb> At(int x, int y) const;
    // How many different colours the picture holds; a blank capture has one.
    size_t DistinctColours() const;
};

// The bytes of a bottom-up 24-bit BMP file of the picture (rows padded to four
// bytes, 54-byte headers); empty for an empty or inconsistent picture.
std::vector<uint8_t> EncodeBmp(const Picture& picture);
// Reads an uncompressed 24-bit BMP, bottom-up or top-down; nothing if the
// bytes are not one or are cut short.
std::optional<Picture> DecodeBmp(const std::vector<uint8_t>& bytes);

bool WriteBmpFile(const std::filesystem::path& path, const Picture& picture);
std::optional<Picture> ReadBmpFile(const std::filesystem::path& path);

}  // namespace zvp::harness
