/*
 * Reads the whole file into memory and decodes it with TurboJPEG into a BGR picture; it gives
 * nothing if the decoder cannot start or the header or data fails to decode.
 */
#include "tests/program/jpeg_picture.h"

#include <turbojpeg.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace zvp::harness {

std::optional<Picture> DecodeJpegFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    tjhandle decoder = tjInitDecompress();
    if (decoder == nullptr) {
        return std::nullopt;
    }
    Picture picture;
    int subsampling = 0;
    int colourspace = 0;
    bool decoded = tjDecompressHeader3(decoder, bytes.data(), bytes.size(), &picture.width,
                                       &picture.height, &subsampling, &colourspace) == 0;
    if (decoded) {
        // Three bytes a pixel, so 640 × 512 needs 983,040 bytes; the pitch of 0 passed next means
        // rows packed back to back.
        picture.bgr.resize(static_cast<size_t>(picture.width) * picture.height * 3);
        decoded = tjDecompress2(decoder, bytes.data(), bytes.size(), picture.bgr.data(),
                                picture.width, 0, picture.height, TJPF_BGR, 0) == 0;
    }
    // The decoder is released whether or not decoding succeeded.
    tjDestroy(decoder);
    return decoded ? std::optional<Picture>(picture) : std::nullopt;
}

}  // namespace zvp::harness
