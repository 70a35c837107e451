// Reads the few header fields of an AVI file that recording tests check, so
// that the Windows build (without FFmpeg's tools) can check its files too.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace zvp::recording::testing {

struct AviSummary {
    bool valid = false;  // RIFF AVI with a video stream header and format
    std::uint32_t totalFrames = 0;
    std::uint32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bitCount = 0;
    std::string handler;      // the stream's codec FourCC, e.g. "XVID"
    std::string compression;  // the format's compression FourCC; empty for BI_RGB
    std::uint32_t rate = 0;
    std::uint32_t scale = 0;
    std::uint32_t videoChunks = 0;  // "00dc"/"00db" chunks in the first movi list
};

AviSummary ReadAviSummary(const std::filesystem::path& path);

}  // namespace zvp::recording::testing
