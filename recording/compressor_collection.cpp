/*
 * Holds the fixed table of two compressors. Find turns a requested name into a table index, Select
 * copies that entry into the collection, and the convert object later reads it through Selected as
 * the stream's compressor.
 */
#include "recording/compressor_collection.h"

#include <array>

#include "recording/media_type.h"

namespace zvp::recording {
namespace {

// Packs the four characters with the first in the lowest byte, so FourCC('X','V','I','D') puts 'X'
// in bits 0-7 and 'D' in bits 24-31.
constexpr std::uint32_t FourCC(char a, char b, char c, char d) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(a)) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d)) << 24;
}

// Quantizer 3 keeps text on a filmed page sharp; 8 gives files about an eighth
// of the size with readable headlines, which is what "low quality" is for.
constexpr std::array<Compressor, 2> kCompressors{{
    {kXvidCompressorName, VideoCodec::kMpeg4Part2, FourCC('X', 'V', 'I', 'D'), 3},
    {kDiv3CompressorName, VideoCodec::kMsMpeg4V3, FourCC('D', 'I', 'V', '3'), 8},
}};

}  // namespace

MediaStatus CompressorCollection::Find(std::string_view name, std::int32_t* index) const {
    if (index == nullptr || name.empty()) {
        return kMediaInvalidArgument;
    }
    *index = -1;
    // A name not in the table still returns kMediaOk, with the index left at -1; only a null index
    // pointer or an empty name is refused.
    for (std::size_t i = 0; i < kCompressors.size(); ++i) {
        if (SameGuid(name, kCompressors[i].name)) {
            *index = static_cast<std::int32_t>(i);
            break;
        }
    }
    return kMediaOk;
}

MediaStatus CompressorCollection::Select(std::int32_t index) {
    if (index < 0 || index >= Count()) {
        return kMediaInvalidArgument;
    }
    selected_ = kCompressors[static_cast<std::size_t>(index)];
    return kMediaOk;
}

std::int32_t CompressorCollection::Count() const {
    return static_cast<std::int32_t>(kCompressors.size());
}

}  // namespace zvp::recording
