/*
 * Reads the whole file into memory, checks the 12-byte RIFF "AVI " header and walks the chunks
 * behind it, filling an AviSummary from the main header, the video stream header, the first stream
 * format and the movi lists. A file that is too short or has the wrong header gives the default
 * summary, whose valid flag is false.
 */
#include "tests/recording/avi_summary.h"

#include <cstring>
#include <fstream>
#include <vector>

namespace zvp::recording::testing {
namespace {

// Copies four bytes in host byte order. The caller must keep at + 4 within data.
std::uint32_t U32(const std::vector<char>& data, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, data.data() + at, 4);
    return value;
}

std::string FourCC(const std::vector<char>& data, std::size_t at) {
    return std::string(data.data() + at, 4);
}

// The walk runs to the end of the file. A later top-level RIFF chunk is therefore met as one chunk
// and skipped whole, so only lists inside the first RIFF are read. inMovi is true only for the
// list directly typed "movi".
void Walk(const std::vector<char>& data, std::size_t begin, std::size_t end, AviSummary& out,
          bool inMovi) {
    std::size_t at = begin;
    while (at + 8 <= end) {
        const std::string id = FourCC(data, at);
        const std::uint32_t size = U32(data, at + 4);
        const std::size_t body = at + 8;
        // Clipped to end, so a size that runs past a truncated file never leads a nested walk
        // beyond the data.
        const std::size_t bodyEnd = std::min(end, body + size);
        if (id == "LIST" && body + 4 <= end) {
            Walk(data, body + 4, bodyEnd, out, FourCC(data, body) == "movi");
        } else if (id == "avih" && body + 20 <= end) {
            out.totalFrames = U32(data, body + 16);
        } else if (id == "strh" && body + 32 <= end && FourCC(data, body) == "vids") {
            out.handler = FourCC(data, body + 4);
            out.scale = U32(data, body + 20);
            out.rate = U32(data, body + 24);
        } else if (id == "strf" && body + 20 <= end && out.width == 0) {
            out.width = U32(data, body + 4);
            std::memcpy(&out.height, data.data() + body + 8, 4);
            std::memcpy(&out.bitCount, data.data() + body + 14, 2);
            const std::uint32_t compression = U32(data, body + 16);
            out.compression = compression == 0 ? "" : FourCC(data, body + 16);
            out.valid = !out.handler.empty();
        } else if (inMovi && (id == "00dc" || id == "00db")) {
            ++out.videoChunks;
        }
        // Chunks are padded to an even length. Because the unclipped size is used, a chunk
        // overrunning end stops the loop.
        at = body + size + (size & 1);
    }
}

}  // namespace

AviSummary ReadAviSummary(const std::filesystem::path& path) {
    AviSummary summary;
    std::ifstream file(path, std::ios::binary);
    std::vector<char> data((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    if (data.size() < 12 || FourCC(data, 0) != "RIFF" || FourCC(data, 8) != "AVI ") {
        return summary;
    }
    Walk(data, 12, data.size(), summary, false);
    return summary;
}

}  // namespace zvp::recording::testing
