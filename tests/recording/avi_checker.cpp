/*
 * Checks the structure of an AVI file and reports what it found in an AviCheck: the first fault
 * met, and counts of RIFFs, frames, index entries and trailing bytes. Reader gives bounds-checked
 * random access to the bytes, whether they sit in memory or in a file. Checker first walks the
 * first RIFF (header list, first movi list, idx1) and any AVIX extension RIFFs after it, recording
 * where each frame chunk lies. It then checks idx1 and, for OpenDML files, the super index against
 * those frames, and ends by comparing the header frame counts with what the indexes list.
 */
#include "tests/recording/avi_checker.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace zvp::recording::testing {
namespace {

// A chunk header found in the file: `at` is where its 8-byte header starts. End pads an odd size
// to even; for example size 5 at 100 gives a body at 108 and an end at 108 + 5 + 1 = 114.
struct Chunk {
    std::uint64_t at;  // of the header
    std::string id;
    std::uint32_t size;
    std::uint64_t Body() const { return at + 8; }
    std::uint64_t End() const { return at + 8 + size + (size & 1); }
};

// Random access to the file's bytes, from memory or straight from the file
// (a file past 1 GB does not fit a 32-bit test program's memory).
class Reader {
public:
    using ReadAt = std::function<bool(std::uint64_t at, void* out, std::size_t bytes)>;
    Reader(std::uint64_t size, ReadAt read) : size_(size), read_(std::move(read)) {}

    // `at` is tested first so that `size_ - at` cannot wrap, and the sum `at + bytes` is never
    // formed, so it cannot overflow; with size 10, at 8 and bytes 4, the test is 4 <= 2 and fails.
    bool Has(std::uint64_t at, std::uint64_t bytes) const {
        return at <= size_ && bytes <= size_ - at;
    }
    std::uint16_t U16(std::uint64_t at) const { return Get<std::uint16_t>(at); }
    std::uint32_t U32(std::uint64_t at) const { return Get<std::uint32_t>(at); }
    std::uint64_t U64(std::uint64_t at) const { return Get<std::uint64_t>(at); }
    // Empty on a short or failed read, so a missing tag never equals any four-character tag it is
    // compared with.
    std::string Tag(std::uint64_t at) const {
        char tag[4] = {};
        return Has(at, 4) && read_(at, tag, 4) ? std::string(tag, 4) : "";
    }
    // Empty only when fewer than 8 bytes remain; the size field is not checked against the file
    // here, so callers compare End with their own bounds.
    std::optional<Chunk> ChunkAt(std::uint64_t at) const {
        if (!Has(at, 8)) {
            return std::nullopt;
        }
        return Chunk{at, Tag(at), U32(at + 4)};
    }
    std::uint64_t Size() const { return size_; }

private:
    // Out of range or a failed read gives zero, so a zero field and a missing one look the same to
    // callers.
    template <typename T>
    T Get(std::uint64_t at) const {
        T value{};
        if (!Has(at, sizeof value) || !read_(at, &value, sizeof value)) {
            return T{};
        }
        return value;
    }
    std::uint64_t size_;
    ReadAt read_;
};

// Stream 00's video data chunks, compressed ("dc") or uncompressed ("db").
bool IsFrameId(const std::string& id) {
    return id == "00dc" || id == "00db";
}

class Checker {
public:
    explicit Checker(Reader reader) : r_(std::move(reader)) {}

    // The order matters: TakeFrame needs frameChunks_ filled by the walk, and CheckSuperIndex
    // comes after CheckIdx1 because it clears what idx1 listed and compares its own count with
    // idx1's.
    AviCheck Run() {
        if (!r_.Has(0, 12) || r_.Tag(0) != "RIFF" || r_.Tag(8) != "AVI ") {
            return Fail("not a RIFF AVI file");
        }
        // ChunkAt cannot be empty here, since Has(0, 12) held.
        const Chunk riff = *r_.ChunkAt(0);
        if (riff.End() > r_.Size()) {
            return Fail("the first RIFF runs past the end of the file");
        }
        // The walk starts 4 bytes into the body to skip the "AVI " form type; a false result means
        // Fail has already set the fault.
        if (!Children(riff.Body() + 4, riff.End(), [&](const Chunk& c) { return TopLevel(c); })) {
            return out_;
        }
        if (!sawHeader_ || !sawStreamFormat_ || moviTag_ == 0) {
            return Fail("no header list, stream format or movi list");
        }
        if (idx1At_ == 0) {
            return Fail("no idx1 index after the movi list");
        }
        // The first RIFF is counted only once its own checks have passed.
        ++out_.riffs;
        std::uint64_t at = riff.End();
        // The loop stops at the first thing that is not a whole AVIX RIFF; whatever follows is
        // counted as trailing bytes, not treated as a fault.
        while (r_.Has(at, 12) && r_.Tag(at) == "RIFF" && r_.Tag(at + 8) == "AVIX" &&
               r_.ChunkAt(at)->End() <= r_.Size()) {
            const Chunk extension = *r_.ChunkAt(at);
            if (!Children(extension.Body() + 4, extension.End(),
                          [&](const Chunk& c) { return ExtensionChild(c); })) {
                return out_;
            }
            ++out_.riffs;
            at = extension.End();
        }
        out_.trailingBytes = r_.Size() - at;
        if (!CheckIdx1() || (out_.openDml && !CheckSuperIndex())) {
            return out_;
        }
        return CheckCounts();
    }

private:
    // Only the first fault is kept; later calls just return a copy of the result so far.
    AviCheck Fail(std::string fault) {
        if (out_.fault.empty()) {
            out_.fault = std::move(fault);
        }
        return out_;
    }

    template <typename Visit>
    bool Children(std::uint64_t begin, std::uint64_t end, Visit visit) {
        for (std::uint64_t at = begin; at < end;) {
            const std::optional<Chunk> chunk = r_.ChunkAt(at);
            if (!chunk || chunk->End() > end) {
                Fail("chunk '" + (chunk ? chunk->id : std::string()) + "' at " +
                     std::to_string(at) + " runs past its parent");
                return false;
            }
            if (!visit(*chunk)) {
                return false;
            }
            at = chunk->End();
        }
        return true;
    }

    // Only the first movi list is walked, and moviTag_ keeps where its "movi" tag lies, since idx1
    // offsets count from there. Only the first idx1 after that list is kept; any other chunk is
    // skipped.
    bool TopLevel(const Chunk& c) {
        const std::string list = c.id == "LIST" ? r_.Tag(c.Body()) : "";
        if (list == "hdrl") {
            return Children(c.Body() + 4, c.End(), [&](const Chunk& h) { return HeaderChild(h); });
        }
        if (list == "movi" && moviTag_ == 0) {
            moviTag_ = c.Body();
            return Movi(c);
        }
        if (c.id == "idx1" && moviTag_ != 0 && idx1At_ == 0) {
            idx1At_ = c.at;
        }
        return true;
    }

    bool ExtensionChild(const Chunk& c) {
        if (c.id == "LIST" && r_.Tag(c.Body()) == "movi") {
            return Movi(c);
        }
        return true;
    }

    // Frame chunks are keyed by header position with their size; "ix" chunks are kept so the super
    // index can be checked to point only at them.
    bool Movi(const Chunk& list) {
        return Children(list.Body() + 4, list.End(), [&](const Chunk& c) {
            if (IsFrameId(c.id)) {
                frameChunks_[c.at] = c.size;
            } else if (c.id.rfind("ix", 0) == 0) {
                standardIndexes_.insert(c.at);
            }
            return true;
        });
    }

    // avih holds the microseconds per frame at offset 0 and the total frames at offset 16; a size
    // other than 56 stops the walk.
    bool HeaderChild(const Chunk& c) {
        if (c.id == "avih") {
            if (c.size != 56) {
                Fail("avih is not 56 bytes");
                return false;
            }
            sawHeader_ = true;
            microsecondsPerFrame_ = r_.U32(c.Body());
            out_.mainHeaderFrames = r_.U32(c.Body() + 16);
        } else if (c.id == "LIST" && r_.Tag(c.Body()) == "strl") {
            return Children(c.Body() + 4, c.End(), [&](const Chunk& s) { return StreamChild(s); });
        } else if (c.id == "LIST" && r_.Tag(c.Body()) == "odml") {
            return Children(c.Body() + 4, c.End(), [&](const Chunk& d) {
                if (d.id == "dmlh") {
                    out_.extendedFrames = r_.U32(d.Body());
                    sawExtendedHeader_ = true;
                }
                return true;
            });
        }
        return true;
    }

    // In strh the type is at offset 0 and the length at offset 32. A strf of at least 40 bytes
    // counts as a format. An "indx" chunk makes the file OpenDML.
    bool StreamChild(const Chunk& c) {
        if (c.id == "strh") {
            if (c.size < 56 || r_.Tag(c.Body()) != "vids") {
                Fail("the stream header is not a 56-byte video header");
                return false;
            }
            out_.streamLength = r_.U32(c.Body() + 32);
        } else if (c.id == "strf") {
            sawStreamFormat_ = c.size >= 40;
        } else if (c.id == "indx") {
            superIndexAt_ = c.at;
            out_.openDml = true;
        }
        return true;
    }

    // The frame chunk whose header is at `at` with this size, marked as listed.
    bool TakeFrame(std::uint64_t at, std::uint32_t size, const std::string& what) {
        const auto found = frameChunks_.find(at);
        if (found == frameChunks_.end() || found->second != size) {
            Fail(what + " does not point at a frame chunk of its size");
            return false;
        }
        if (!listed_.insert(at).second) {
            Fail(what + " lists a frame twice");
            return false;
        }
        out_.frames.emplace_back(at + 8, size);
        return true;
    }

    // Each idx1 entry is 16 bytes: the chunk id, flags, an offset at 8 and a size at 12. A real
    // entry after any padding entry is a fault.
    bool CheckIdx1() {
        const Chunk idx1 = *r_.ChunkAt(idx1At_);
        if (idx1.size % 16 != 0) {
            Fail("idx1 is not a whole number of entries");
            return false;
        }
        const std::size_t entries = idx1.size / 16;
        for (std::size_t n = 0; n < entries; ++n) {
            const std::uint64_t entry = idx1.Body() + 16 * n;
            // Room kept ahead: entries of stream 0x7F, after every real one.
            if (r_.Tag(entry).rfind("7F", 0) == 0) {
                ++out_.idx1PaddingEntries;
                continue;
            }
            if (out_.idx1PaddingEntries > 0) {
                Fail("idx1 entry " + std::to_string(n) + " follows padding");
                return false;
            }
            ++out_.idx1Entries;
            if (!IsFrameId(r_.Tag(entry))) {
                Fail("idx1 entry " + std::to_string(n) + " is not a frame");
                return false;
            }
            // For example, with the movi tag at 2048, an offset of 4 points at a header at 2052,
            // the first chunk after the tag.
            const std::uint64_t at = moviTag_ + r_.U32(entry + 8);
            if (!TakeFrame(at, r_.U32(entry + 12), "idx1 entry " + std::to_string(n))) {
                return false;
            }
        }
        return true;
    }

    // The super index body holds entries-per-entry (which must be 4) at 0 and the entries in use
    // at 4. Its 16-byte entries start at 24: the index position, its size with header, then its
    // duration.
    bool CheckSuperIndex() {
        if (!sawExtendedHeader_) {
            Fail("a super index without the OpenDML header");
            return false;
        }
        const Chunk indx = *r_.ChunkAt(superIndexAt_);
        const std::uint32_t inUse = r_.U32(indx.Body() + 4);
        if (r_.U16(indx.Body()) != 4 || 24 + std::uint64_t{inUse} * 16 > indx.size) {
            Fail("the super index is malformed");
            return false;
        }
        std::size_t firstRiffFrames = 0;
        for (std::uint32_t n = 0; n < inUse; ++n) {
            const std::uint64_t entry = indx.Body() + 24 + 16 * std::uint64_t{n};
            const std::uint64_t ixAt = r_.U64(entry);
            const std::uint32_t duration = r_.U32(entry + 12);
            const std::optional<Chunk> ix = r_.ChunkAt(ixAt);
            const std::string what = "standard index " + std::to_string(n);
            // The entry's size counts the 8-byte chunk header, hence ix->size + 8.
            if (!ix || standardIndexes_.count(ixAt) == 0 || ix->size + 8 != r_.U32(entry + 8)) {
                Fail(what + " is not a chunk of its size inside a movi list");
                return false;
            }
            // A standard index holds its entry count at 4 and its base offset at 12. Its 8-byte
            // entries start at 24: the data offset from the base, then the size with a flag in the
            // top bit.
            const std::uint32_t entries = r_.U32(ix->Body() + 4);
            const std::uint64_t base = r_.U64(ix->Body() + 12);
            // The newest standard index may already list up to a second of
            // frames the super index does not count yet (a checkpoint between
            // its index and header writes).
            const bool ahead =
                n + 1 == inUse && entries > duration && entries - duration <= FramesPerSecond();
            // For example, at 25 frames per second, a last index of 530 entries against a duration
            // of 510 is 20 ahead and passes; 30 ahead would fail.
            if ((entries != duration && !ahead) || 24 + std::uint64_t{entries} * 8 > ix->size) {
                Fail(what + " does not hold the frames the super index says");
                return false;
            }
            if (ahead) {
                out_.indexedBeyondCounts = entries - duration;
            }
            // The first RIFF's frames are in idx1 too; listed once each.
            if (n == 0) {
                firstRiffFrames = entries;
                listed_.clear();
                out_.frames.clear();
            }
            for (std::uint32_t k = 0; k < entries; ++k) {
                const std::uint64_t e = ix->Body() + 24 + 8 * std::uint64_t{k};
                // The entry points at the frame's data, so 8 is taken off to reach the header that
                // frameChunks_ is keyed by.
                const std::uint64_t at = base + r_.U32(e) - 8;
                if (!TakeFrame(at, r_.U32(e + 4) & 0x7FFFFFFFu,
                               what + " entry " + std::to_string(k))) {
                    return false;
                }
            }
        }
        if (firstRiffFrames != out_.idx1Entries) {
            Fail("idx1 and the first standard index list different frames");
            return false;
        }
        return true;
    }

    // Frame chunks listed by neither index are counted here, not failed.
    AviCheck CheckCounts() {
        out_.indexedFrames = listed_.size();
        out_.unindexedFrameChunks = frameChunks_.size() - listed_.size();
        // The one state allowed between the two writes of a checkpoint: idx1
        // already lists the new second of frames, the headers do not count
        // them yet.
        if (!out_.openDml && out_.mainHeaderFrames < out_.idx1Entries &&
            out_.streamLength == out_.mainHeaderFrames &&
            out_.idx1Entries - out_.mainHeaderFrames <= FramesPerSecond()) {
            // For example, avih and strh at 100 with idx1 at 115 and 25 frames per second: 15
            // frames are ahead, and the later count checks are skipped.
            out_.indexedBeyondCounts = out_.idx1Entries - out_.mainHeaderFrames;
            return out_;
        }
        if (out_.mainHeaderFrames != out_.idx1Entries) {
            return Fail("avih counts " + std::to_string(out_.mainHeaderFrames) +
                        " frames, idx1 lists " + std::to_string(out_.idx1Entries));
        }
        // Frames indexed ahead of a checkpoint are left out of what the headers must count.
        const std::size_t counted = out_.indexedFrames - out_.indexedBeyondCounts;
        if (out_.streamLength != counted) {
            return Fail("strh counts " + std::to_string(out_.streamLength) +
                        " frames, the index lists " + std::to_string(out_.indexedFrames));
        }
        if (out_.openDml && out_.extendedFrames != counted) {
            return Fail("dmlh counts " + std::to_string(out_.extendedFrames) +
                        " frames, the index lists " + std::to_string(out_.indexedFrames));
        }
        return out_;
    }

    // Rounded up, so 33367 µs gives 30. A zero rate gives 0, which allows no frames ahead.
    std::size_t FramesPerSecond() const {
        return microsecondsPerFrame_ == 0
                   ? 0
                   : (1'000'000 + microsecondsPerFrame_ - 1) / microsecondsPerFrame_;
    }

    Reader r_;
    AviCheck out_;
    std::uint32_t microsecondsPerFrame_ = 0;
    bool sawHeader_ = false;
    bool sawStreamFormat_ = false;
    bool sawExtendedHeader_ = false;
    // Zero means "not seen": offset 0 is the RIFF header, so neither a movi tag nor idx1 can lie
    // there.
    std::uint64_t moviTag_ = 0;
    std::uint64_t idx1At_ = 0;
    std::uint64_t superIndexAt_ = 0;
    std::map<std::uint64_t, std::uint32_t> frameChunks_;
    std::set<std::uint64_t> standardIndexes_;
    std::set<std::uint64_t> listed_;
};

}  // namespace

// Reader's Has checks keep each memcpy inside the vector, which the lambda holds by reference only
// while Run executes.
AviCheck CheckAvi(const std::vector<std::uint8_t>& file) {
    return Checker(Reader(file.size(),
                          [&file](std::uint64_t at, void* out, std::size_t bytes) {
                              std::memcpy(out, file.data() + at, bytes);
                              return true;
                          }))
        .Run();
}

// A file that cannot be opened, or whose size cannot be read, gives only a fault with every count
// left at zero.
AviCheck CheckAviFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::error_code error;
    const std::uint64_t size = std::filesystem::file_size(path, error);
    if (!in || error) {
        AviCheck missing;
        missing.fault = "cannot read the file";
        return missing;
    }
    return Checker(Reader(size,
                          [&in](std::uint64_t at, void* out, std::size_t bytes) {
                              // A failed or short earlier read leaves fail or eof set, which would
                              // block the next seek and read; clear() resets them first.
                              in.clear();
                              in.seekg(static_cast<std::streamoff>(at));
                              return static_cast<bool>(in.read(
                                  static_cast<char*>(out), static_cast<std::streamsize>(bytes)));
                          }))
        .Run();
}

}  // namespace zvp::recording::testing
