/*
 * Turns Picture values, held top row first as packed blue-green-red bytes, into uncompressed
 * 24-bit BMP bytes and back, and reads or writes those bytes as files. EncodeBmp and DecodeBmp
 * share the row stride rule and the side limit, and At and EncodeBmp check Consistent before
 * indexing the buffer by coordinates. WriteBmpFile encodes first and opens the file only when
 * encoding gave bytes, while ReadBmpFile loads the whole file and hands it to DecodeBmp.
 * Multi-byte header fields are little-endian, built by Put16/Put32 and read by Get16/Get32.
 */
#include "tools/harness/bitmap_file.h"

#include <fstream>
#include <iterator>
#include <set>

namespace zvp::harness {

namespace {

// The two headers together take 54 bytes, so pixel data starts at offset 54 in the files this code
// writes.
constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
constexpr uint16_t kBitsPerPixel = 24;
constexpr uint32_t kUncompressed = 0;
constexpr int32_t kPixelsPerMetre = 2835;  // 72 dots per inch
// Larger than any screen here; keeps a corrupt header from asking for gigabytes.
constexpr int64_t kLargestSide = 16384;

// Each BMP row is padded to a multiple of four bytes: width 5 gives 15 bytes, and (15 + 3) & ~3 =
// 16.
size_t Stride(int width) {
    return (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
}

// Low byte first, the little-endian order of every BMP header field.
void Put16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// Reads four bytes little-endian; DecodeBmp has already checked that the 54 header bytes exist, so
// the highest offset read, 33, stays inside `in`.
uint32_t Get32(const std::vector<uint8_t>& in, size_t at) {
    return static_cast<uint32_t>(in[at]) | static_cast<uint32_t>(in[at + 1]) << 8 |
           static_cast<uint32_t>(in[at + 2]) << 16 | static_cast<uint32_t>(in[at + 3]) << 24;
}

uint16_t Get16(const std::vector<uint8_t>& in, size_t at) {
    return static_cast<uint16_t>(in[at] | in[at + 1] << 8);
}

// Requires the buffer to hold exactly width x height x 3 bytes, so indexing by coordinates cannot
// run past bgr; a 4 x 2 picture needs 24 bytes.
bool Consistent(const Picture& picture) {
    return picture.width > 0 && picture.height > 0 && picture.width <= kLargestSide &&
           picture.height <= kLargestSide &&
           picture.bgr.size() ==
               static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 3;
}

}  // namespace

void PrintTo(const Rgb& colour, std::ostream* out) {
    *out << '(' << int{colour.red} << ", " << int{colour.green} << ", " << int{colour.blue} << ')';
}

std::optional<Rgb> Picture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || !Consistent(*this))
        return std::nullopt;
    // Row y starts at y * width * 3: pixel (2, 1) of a 4-wide picture is at (1 * 4 + 2) * 3 = 18,
    // stored blue, green, red, so the Rgb takes the bytes in reverse.
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 3;
    return Rgb{bgr[at + 2], bgr[at + 1], bgr[at]};
}

size_t Picture::DistinctColours() const {
    std::set<uint32_t> colours;
    for (size_t at = 0; at + 2 < bgr.size(); at += 3) {
        // Packs each pixel's three bytes into one 24-bit key so the set counts distinct colours;
        // the at + 2 bound skips a trailing partial pixel.
        colours.insert(bgr[at] | bgr[at + 1] << 8 | bgr[at + 2] << 16);
    }
    return colours.size();
}

std::vector<uint8_t> EncodeBmp(const Picture& picture) {
    if (!Consistent(picture))
        return {};
    const size_t stride = Stride(picture.width);
    const size_t imageSize = stride * static_cast<size_t>(picture.height);
    std::vector<uint8_t> out;
    out.reserve(kFileHeaderSize + kInfoHeaderSize + imageSize);
    out.push_back('B');
    out.push_back('M');
    // File size field: headers plus padded rows, for a 5 x 2 picture 54 + 16 * 2 = 86 bytes.
    Put32(out, static_cast<uint32_t>(kFileHeaderSize + kInfoHeaderSize + imageSize));
    Put32(out, 0);  // two reserved words
    // Offset of the pixel data, directly after both headers.
    Put32(out, kFileHeaderSize + kInfoHeaderSize);
    Put32(out, kInfoHeaderSize);
    Put32(out, static_cast<uint32_t>(picture.width));
    Put32(out, static_cast<uint32_t>(picture.height));  // positive: bottom row first
    Put16(out, 1);                                      // planes
    Put16(out, kBitsPerPixel);
    Put32(out, kUncompressed);
    Put32(out, static_cast<uint32_t>(imageSize));
    Put32(out, kPixelsPerMetre);
    Put32(out, kPixelsPerMetre);
    Put32(out, 0);  // colours used
    Put32(out, 0);  // important colours
    const size_t rowBytes = static_cast<size_t>(picture.width) * 3;
    // A positive height means the file stores the bottom row first, so rows of the top-first
    // picture are copied from last to first, each followed by its padding zeros.
    for (int y = picture.height - 1; y >= 0; --y) {
        const auto row = picture.bgr.begin() + static_cast<ptrdiff_t>(y * rowBytes);
        out.insert(out.end(), row, row + static_cast<ptrdiff_t>(rowBytes));
        out.insert(out.end(), stride - rowBytes, 0);
    }
    return out;
}

std::optional<Picture> DecodeBmp(const std::vector<uint8_t>& in) {
    if (in.size() < kFileHeaderSize + kInfoHeaderSize || in[0] != 'B' || in[1] != 'M') {
        return std::nullopt;
    }
    // Offsets 10, 14, 18, 22, 26, 28 and 30 hold the pixel offset, info header size, width,
    // height, planes, bit count and compression of the BMP headers.
    const uint32_t pixelsAt = Get32(in, 10);
    const uint32_t headerSize = Get32(in, 14);
    // Width and height are signed 32-bit fields, widened to 64 bits so negating the height cannot
    // overflow.
    const int64_t width = static_cast<int32_t>(Get32(in, 18));
    const int64_t signedHeight = static_cast<int32_t>(Get32(in, 22));
    const bool topDown = signedHeight < 0;
    const int64_t height = topDown ? -signedHeight : signedHeight;
    // Only uncompressed single-plane 24-bit files within the side limit pass; a longer info header
    // is allowed because pixels are located through pixelsAt, not by the header's end.
    if (headerSize < kInfoHeaderSize || Get16(in, 26) != 1 || Get16(in, 28) != kBitsPerPixel ||
        Get32(in, 30) != kUncompressed || width <= 0 || height <= 0 || width > kLargestSide ||
        height > kLargestSide) {
        return std::nullopt;
    }
    Picture picture{static_cast<int>(width), static_cast<int>(height), {}};
    const size_t stride = Stride(picture.width);
    // The data after pixelsAt must hold every padded row; testing by subtraction keeps pixelsAt
    // plus the row bytes from wrapping.
    if (pixelsAt > in.size() || in.size() - pixelsAt < stride * static_cast<size_t>(height)) {
        return std::nullopt;
    }
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    picture.bgr.reserve(rowBytes * static_cast<size_t>(height));
    for (int64_t y = 0; y < height; ++y) {
        // In a bottom-up file the picture's top row is the file's last row.
        const int64_t fileRow = topDown ? y : height - 1 - y;
        const size_t rowAt = pixelsAt + static_cast<size_t>(fileRow) * stride;
        const auto row = in.begin() + static_cast<ptrdiff_t>(rowAt);
        // Only rowBytes of each row are copied, dropping the padding, so the picture stays packed.
        picture.bgr.insert(picture.bgr.end(), row, row + static_cast<ptrdiff_t>(rowBytes));
    }
    return picture;
}

bool WriteBmpFile(const std::filesystem::path& path, const Picture& picture) {
    const std::vector<uint8_t> bytes = EncodeBmp(picture);
    // Empty bytes mean the picture was not consistent, and no file is opened.
    if (bytes.empty())
        return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    file.close();
    // close flushes the stream, so a failed write shows in fail() only after it.
    return !file.fail();
}

std::optional<Picture> ReadBmpFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    // Reads the whole file into memory; DecodeBmp then rejects short or non-BMP contents.
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file),
                               std::istreambuf_iterator<char>()};
    return DecodeBmp(bytes);
}

}  // namespace zvp::harness
