// Writes one video stream as an AVI file that is whole on disk at every
// moment, so that a recording survives the process dying, the volume filling
// up or the file reaching the size the file system allows.
//
// The file keeps a fixed header block (RIFF and movi headers, main and stream
// headers, a reserved OpenDML super index and extended header) in its first
// kHeaderBlockBytes. Frames are appended past the end of the whole file; at
// every checkpoint (once per second of frames, and at the end) the index is
// appended after them, then the header block is rewritten in one write that
// takes in the new frames and index (RIFF and movi sizes, frame counts), and
// only then the superseded index is renamed JUNK. Before the header write the
// new bytes lie beyond the file's RIFF chunks, where readers ignore them; after
// it the old index lies inside the movi list as a chunk readers skip. So after
// every single write the file is a whole AVI holding the frames of its last
// checkpoint.
//
// The first RIFF keeps an idx1 index. Once it would pass riffLimit bytes the
// file continues in AVIX RIFFs (OpenDML): each holds a standard index (ix00)
// of its frames at the end of its movi list, listed in the super index. An
// AVIX RIFF grows the same way; its own 24-byte header is rewritten before the
// header block, so for the span of one write its newest frames lie in the RIFF
// without being counted yet.
//
// A failed write (full volume, size limit) ends the file: it is cut back to
// its last whole frame and closed with an index over every frame that fits,
// dropping frames from the end only if the index itself has no room.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "recording/avi_sink.h"

namespace zvp::recording {

struct AviVideoStream {
    std::uint32_t width = 0;
    std::int32_t height = 0;  // positive: uncompressed rows bottom-up
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;  // FourCC; 0 for uncompressed RGB
    std::uint32_t handler = 0;      // the codec's FourCC in the stream header
    std::uint32_t frameRate = 15;
    std::vector<std::uint8_t> extradata;  // codec set-up bytes after the bitmap header
};

class AviContainerWriter {
public:
    static constexpr std::uint64_t kHeaderBlockBytes = 8192;
    static constexpr std::uint64_t kDefaultRiffLimit = 1ull << 30;
    static constexpr std::size_t kSuperIndexEntries = 256;

    AviContainerWriter(AviSink& sink, AviVideoStream stream,
                       std::uint64_t riffLimit = kDefaultRiffLimit);
    AviContainerWriter(const AviContainerWriter&) = delete;
    AviContainerWriter& operator=(const AviContainerWriter&) = delete;

    // Writes the header block: a whole file with no frames. False when the
    // file cannot be written or the codec set-up does not fit the block.
    bool Start();
    // Appends one frame (size 0: the previous picture stays, as for a frame
    // slot the encoder skipped); checkpoints after each second of frames.
    // False once the file has ended by a failed write.
    bool AddFrame(const std::uint8_t* data, std::uint32_t size, bool keyFrame);
    // Makes every frame added so far part of the whole file.
    bool Checkpoint();
    // The last checkpoint; false when the file ended by a failed write.
    bool Finish();

    bool Failed() const { return failed_; }
    std::size_t FramesInFile() const { return committedFrames_; }

private:
    struct Frame {
        std::uint64_t offset;  // of the chunk header
        std::uint32_t size;
        bool key;
    };
    struct Riff {
        std::uint64_t start;
        std::size_t firstFrame;
        std::size_t frameCount = 0;  // committed frames in it
        std::uint64_t index = 0;     // its ix00 chunk (idx1 for the first before OpenDML)
        std::uint32_t indexBytes = 0;
    };

    // What the header block says about the file.
    struct HeaderFields {
        const std::vector<Riff>& riffs;
        bool openDml;
        std::uint64_t firstRiffEnd;
        std::uint64_t moviEnd;  // of the first RIFF's movi list
        std::size_t totalFrames;
    };

    std::uint64_t MoviTag(const Riff& riff) const;
    // Makes the frames added so far part of the file; changes nothing in this
    // object when a write fails. closeRiff: the current RIFF takes no more.
    bool Commit(bool closeRiff);
    bool CommitFirstRiff(std::size_t frames, bool closeRiff);
    bool CommitExtendedRiff(std::size_t frames);
    std::vector<std::uint8_t> HeaderBlock(const HeaderFields& fields) const;
    std::vector<std::uint8_t> IndexHeader(std::uint32_t id, std::size_t entryBytes) const;
    std::vector<std::uint8_t> StandardIndex(const Riff& riff, std::size_t frames) const;
    // Keeps the index entry of a frame just written, or forgets the newest.
    void IndexFrame(const Frame& frame);
    void UnindexNewestFrame();
    bool StartExtendedRiff();
    // Writes the pieces one after the other at the end.
    bool AppendAll(std::initializer_list<std::span<const std::uint8_t>> pieces);
    // Closes the file after a failed write with as many frames as fit.
    void EndAfterFailure();

    AviSink& sink_;
    AviVideoStream stream_;
    std::uint64_t riffLimit_;
    std::uint32_t chunkId_;

    std::vector<Frame> frames_;
    std::vector<Riff> riffs_;
    std::size_t committedFrames_ = 0;
    std::size_t framesSinceCheckpoint_ = 0;
    std::uint64_t end_ = 0;           // end of the last whole write
    std::uint64_t committedEnd_ = 0;  // end of the whole file at the last checkpoint
    std::uint64_t idx1At_ = 0;
    std::uint64_t firstMoviEnd_ = 0;
    std::uint64_t firstRiffEnd_ = 0;
    std::vector<std::uint8_t> chunk_;        // the frame being written, with its chunk header
    std::vector<std::uint8_t> idx1Entries_;  // of the first RIFF's frames
    std::vector<std::uint8_t> riffEntries_;  // ix00 entries of the current AVIX RIFF
    std::uint32_t largestFrame_ = 0;
    bool openDml_ = false;  // the first RIFF is closed; frames go into AVIX RIFFs
    bool started_ = false;
    bool failed_ = false;
    bool finished_ = false;
};

}  // namespace zvp::recording
