// Writes one video stream as an AVI file that is whole on disk at every
// moment, so that a recording survives the process dying, the volume filling
// up or the file reaching the size the file system allows.
//
// The file keeps a fixed header block (RIFF and movi headers, main and stream
// headers, a reserved OpenDML super index and extended header) in its first
// kHeaderBlockBytes. The first RIFF reads
//   header block | LIST movi [frames..., JUNK gap] | idx1 [entries..., padding]
// with room kept ahead in both places, so that the file does not grow by a
// copy of the index at every checkpoint:
// - A frame goes into the gap: its bytes and a fresh JUNK header for the rest
//   of the gap land inside the old JUNK payload first, and only then the
//   8 bytes at the gap's start turn the old JUNK header into the frame's.
// - A checkpoint (once per second of frames, and at the end) writes the new
//   index entries over padding entries, then rewrites the header block (frame
//   counts) in one write. Padding entries carry the chunk id "7Fxx" (stream
//   0x7F), which readers skip. Between the two writes the index lists up to
//   a second of frames more than the headers count; readers take every frame
//   the index lists, so that state loses nothing either.
// - When the gap or the index room runs out, a larger index (its room doubled
//   when full) and the JUNK header of a new gap are appended past the end of
//   the file, where readers ignore them; then the header block takes them in
//   (the old index now lies inside movi), and one 8-byte write widens the
//   gap's JUNK over the old index, so that its bytes serve for frames. The gap
//   grows with the video (a fixed fraction of it), so the room left over is a
//   bounded fraction of the file and the index is rewritten a bounded number
//   of times per doubling of the file.
//
// Once the first RIFF would pass riffLimit bytes the file continues in AVIX
// RIFFs (OpenDML), listed in the super index of the header block. Each keeps
// the same layout, RIFF AVIX | LIST movi [frames..., JUNK gap, ix00], its
// standard index with entries to spare past the ones in use, and grows the
// same way: a checkpoint writes the new entries, then the count in use, then
// the RIFF's own header and the header block; a move of the index writes the
// new one past the end before the RIFF's header takes it in. Between a
// checkpoint's count and its header block the newest standard index lists up
// to a second of frames the super index does not count yet: FFmpeg reads
// them, Windows' AVI reader goes by the counts, so it may miss that second.
//
// A failed write (full volume, size limit) ends the file: it is cut back to
// its last whole write and closed with an index over every frame that fits,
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

// The room the first RIFF keeps ahead for frames and index entries.
struct AviRoom {
    std::uint64_t firstGapBytes = 64 * 1024;
    std::uint32_t firstIndexEntries = 256;
    // A new gap is at least this fraction (1/n) of the frames written so far.
    std::uint32_t gapShareOfVideo = 64;
};

class AviContainerWriter {
public:
    static constexpr std::uint64_t kHeaderBlockBytes = 8192;
    static constexpr std::uint64_t kDefaultRiffLimit = 1ull << 30;
    static constexpr std::size_t kSuperIndexEntries = 256;

    AviContainerWriter(AviSink& sink, AviVideoStream stream,
                       std::uint64_t riffLimit = kDefaultRiffLimit, AviRoom room = {});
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
    bool CommitFirstRiff(std::size_t frames);
    // Appends a new index with room for `entries` and a gap of gapBytes past
    // the end, then takes them into the file.
    bool GrowFirstRiff(std::size_t frames, std::uint64_t gapBytes, std::size_t entries);
    // Ends the first RIFF with a standard index of its frames and a closing idx1.
    bool CloseFirstRiff(std::size_t frames);
    // The first RIFF's header block counting `frames`; the gap's JUNK header
    // reaching up to idx1.
    bool WriteFirstRiffHeader(std::size_t frames, std::uint64_t riffEnd, std::uint64_t moviEnd);
    bool WriteGapHeader();
    // Makes room in the first RIFF's gap for a frame of chunkBytes, growing
    // the file when the gap is short; sets closeRiff when the RIFF would pass
    // its limit instead. False when a write failed.
    bool MakeRoomInGap(std::uint32_t chunkBytes, std::size_t framesInRiff, bool* closeRiff);
    bool WriteFrameIntoGap();
    // The first RIFF's growth: a share of its video, and room for the frame.
    std::uint64_t GrowthBytes(std::uint32_t chunkBytes) const;
    // idx1 with the first `frames` entries and padding up to `room`.
    std::vector<std::uint8_t> Idx1Chunk(std::size_t frames, std::size_t room) const;
    static std::vector<std::uint8_t> JunkHeader(std::uint64_t payloadBytes);
    void MarkCommitted(std::size_t frames);
    // Forgets the newest frame (its index entry too) so that the index fits.
    void GiveUpNewestFrame();
    bool CommitExtendedRiff(std::size_t frames);
    bool GrowExtendedRiff(std::size_t frames, std::uint64_t gapBytes, std::size_t entries);
    bool WriteExtendedRiffHeader(std::uint64_t start, std::uint64_t riffEnd);
    // The headers of the last checkpoint again, after a header write failed.
    bool RewriteHeaders();
    std::vector<std::uint8_t> HeaderBlock(const HeaderFields& fields) const;
    bool WriteHeaderBlock(const HeaderFields& fields);
    std::vector<std::uint8_t> IndexHeader(std::uint32_t id, std::size_t entryBytes) const;
    // ix00 of the RIFF's frames up to `frames`, with room for `room` entries.
    std::vector<std::uint8_t> StandardIndex(const Riff& riff, std::size_t frames,
                                            std::size_t room) const;
    // Keeps the index entry of a frame just written, or forgets the newest.
    void IndexFrame(const Frame& frame);
    void UnindexNewestFrame();
    // Begins an AVIX RIFF whose gap takes at least a first frame of firstChunkBytes.
    bool StartExtendedRiff(std::uint32_t firstChunkBytes);
    // Writes the pieces one after the other at the end.
    bool AppendAll(std::initializer_list<std::span<const std::uint8_t>> pieces);
    // Closes the file after a failed write with as many frames as fit.
    void EndAfterFailure();

    AviSink& sink_;
    AviVideoStream stream_;
    std::uint64_t riffLimit_;
    AviRoom room_;
    std::uint32_t chunkId_;

    std::vector<Frame> frames_;
    std::vector<Riff> riffs_;
    std::size_t committedFrames_ = 0;
    std::size_t framesSinceCheckpoint_ = 0;
    std::uint64_t end_ = 0;           // end of the last whole write
    std::uint64_t committedEnd_ = 0;  // end of the whole file at the last checkpoint
    std::uint64_t gapAt_ = 0;         // the first RIFF's JUNK gap: where its next frame goes
    std::uint64_t indexAt_ = 0;       // the first RIFF's idx1; the gap ends here
    std::size_t indexRoom_ = 0;       // entries idx1 holds, padding included
    std::uint64_t firstMoviEnd_ = 0;
    std::uint64_t firstRiffEnd_ = 0;
    // The frame being written: its chunk, then the JUNK header of the gap after it.
    std::vector<std::uint8_t> chunk_;
    std::vector<std::uint8_t> idx1Entries_;  // of the first RIFF's frames
    std::vector<std::uint8_t> riffEntries_;  // ix00 entries of the current AVIX RIFF
    std::uint32_t largestFrame_ = 0;
    bool openDml_ = false;  // the first RIFF is closed; frames go into AVIX RIFFs
    bool started_ = false;
    bool failed_ = false;
    bool headerUnsure_ = false;  // a header block write failed since the last whole one
    bool finished_ = false;
};

}  // namespace zvp::recording
