// Checks that an AVI file is whole as it lies on disk: every chunk inside its
// parent, the RIFF chunks inside the file, the header counts equal to the
// frames the index lists, and every index entry (idx1, or the OpenDML super
// index and its standard indexes) pointing at a frame chunk of its size inside
// a movi list. idx1 may end in padding entries of stream 0x7F, a standard
// index in entries past the ones in use. One state is allowed besides: the
// newest index (idx1 before OpenDML, the last standard index after) listing
// up to one second of frames more than the headers count (a checkpoint
// between its index and header writes). Bytes after the last whole RIFF chunk are
// allowed (a write under way when the process died) and counted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zvp::recording::testing {

struct AviCheck {
    std::string fault;  // the first problem found; empty when the file is whole
    bool Whole() const { return fault.empty(); }

    std::uint32_t mainHeaderFrames = 0;  // avih: frames in the first RIFF
    std::uint32_t streamLength = 0;      // strh
    std::uint32_t extendedFrames = 0;    // dmlh; 0 without OpenDML
    bool openDml = false;
    std::size_t idx1Entries = 0;         // frame entries
    std::size_t idx1PaddingEntries = 0;  // room kept ahead
    // idx1 entries past the headers' counts (a checkpoint under way).
    std::size_t indexedBeyondCounts = 0;
    std::size_t indexedFrames = 0;  // frames all indexes list together
    std::size_t riffs = 0;          // whole RIFF chunks
    // Frame chunks inside a movi list that no index lists.
    std::size_t unindexedFrameChunks = 0;
    std::uint64_t trailingBytes = 0;
    // Offsets of the indexed frames' data in file order of the index, with
    // their sizes, for reading the frames back.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> frames;
};

AviCheck CheckAvi(const std::vector<std::uint8_t>& file);
AviCheck CheckAviFile(const std::filesystem::path& path);

}  // namespace zvp::recording::testing
