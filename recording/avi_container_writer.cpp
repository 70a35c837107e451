#include "recording/avi_container_writer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <span>
#include <utility>

namespace zvp::recording {
namespace {

constexpr std::uint32_t FourCC(const char (&text)[5]) {
    return std::uint32_t(std::uint8_t(text[0])) | std::uint32_t(std::uint8_t(text[1])) << 8 |
           std::uint32_t(std::uint8_t(text[2])) << 16 | std::uint32_t(std::uint8_t(text[3])) << 24;
}

constexpr std::uint32_t kAviHasIndex = 0x10;
constexpr std::uint32_t kAviIsInterleaved = 0x100;
constexpr std::uint32_t kIdx1KeyFrame = 0x10;
constexpr std::uint32_t kStandardIndexNotKey = 0x80000000u;
constexpr std::uint64_t kMoviListAt = AviContainerWriter::kHeaderBlockBytes - 12;
// The 'movi' tag of the first RIFF: idx1 offsets count from it.
constexpr std::uint64_t kFirstMoviTag = kMoviListAt + 8;
constexpr std::uint32_t kDmlhBytes = 248;
constexpr std::uint32_t kSuperIndexBytes =
    24 + 16 * static_cast<std::uint32_t>(AviContainerWriter::kSuperIndexEntries);
constexpr std::uint64_t kExtendedHeaderBytes = 24;  // RIFF AVIX + LIST movi
constexpr std::size_t kIdx1EntryBytes = 16;
constexpr std::size_t kStandardEntryBytes = 8;
// Stream 0x7F: index readers skip entries of a stream the file does not have.
constexpr std::uint32_t kPaddingEntryId = FourCC("7Fpd");

// Little-endian bytes with chunks whose sizes are filled in when they end.
class Bytes {
public:
    void U8(std::uint8_t value) { data_.push_back(value); }
    void U16(std::uint16_t value) {
        U8(std::uint8_t(value));
        U8(std::uint8_t(value >> 8));
    }
    void U32(std::uint32_t value) {
        U16(std::uint16_t(value));
        U16(std::uint16_t(value >> 16));
    }
    void U64(std::uint64_t value) {
        U32(std::uint32_t(value));
        U32(std::uint32_t(value >> 32));
    }
    void Zeros(std::size_t count) { data_.insert(data_.end(), count, 0); }
    void Raw(const std::uint8_t* bytes, std::size_t count) {
        data_.insert(data_.end(), bytes, bytes + count);
    }
    // Starts a chunk (and for a list its type); returns what EndChunk takes.
    std::size_t BeginChunk(std::uint32_t id) {
        U32(id);
        const std::size_t sizeAt = data_.size();
        U32(0);
        return sizeAt;
    }
    void EndChunk(std::size_t sizeAt) {
        const std::uint32_t size = std::uint32_t(data_.size() - sizeAt - 4);
        std::memcpy(data_.data() + sizeAt, &size, 4);
        if (size & 1) {
            U8(0);
        }
    }
    std::size_t Size() const { return data_.size(); }
    std::vector<std::uint8_t> Take() { return std::move(data_); }

private:
    std::vector<std::uint8_t> data_;
};

std::uint32_t PaddedChunkBytes(std::uint32_t size) {
    return 8 + size + (size & 1);
}

}  // namespace

AviContainerWriter::AviContainerWriter(AviSink& sink, AviVideoStream stream,
                                       std::uint64_t riffLimit, AviRoom room)
    : sink_(sink),
      stream_(std::move(stream)),
      riffLimit_(riffLimit),
      room_(room),
      chunkId_(stream_.compression == 0 ? FourCC("00db") : FourCC("00dc")) {}

std::uint64_t AviContainerWriter::MoviTag(const Riff& riff) const {
    return riff.start == 0 ? kFirstMoviTag : riff.start + 20;
}

std::vector<std::uint8_t> AviContainerWriter::HeaderBlock(const HeaderFields& fields) const {
    const std::uint32_t rate = stream_.frameRate;
    const std::uint32_t height = std::uint32_t(std::abs(stream_.height));
    const std::uint32_t suggested = largestFrame_ + 8;
    Bytes b;
    const std::size_t riff = b.BeginChunk(FourCC("RIFF"));
    b.U32(FourCC("AVI "));
    const std::size_t hdrl = b.BeginChunk(FourCC("LIST"));
    b.U32(FourCC("hdrl"));
    const std::size_t avih = b.BeginChunk(FourCC("avih"));
    b.U32(1'000'000 / rate);
    b.U32(largestFrame_ * rate);
    b.U32(0);
    b.U32(kAviHasIndex | kAviIsInterleaved);
    b.U32(std::uint32_t(fields.riffs.front().frameCount));
    b.U32(0);
    b.U32(1);
    b.U32(suggested);
    b.U32(stream_.width);
    b.U32(height);
    b.Zeros(16);
    b.EndChunk(avih);

    const std::size_t strl = b.BeginChunk(FourCC("LIST"));
    b.U32(FourCC("strl"));
    const std::size_t strh = b.BeginChunk(FourCC("strh"));
    b.U32(FourCC("vids"));
    b.U32(stream_.handler);
    b.U32(0);  // flags
    b.U32(0);  // priority, language
    b.U32(0);  // initial frames
    b.U32(1);
    b.U32(rate);
    b.U32(0);
    b.U32(std::uint32_t(fields.totalFrames));
    b.U32(suggested);
    b.U32(0xFFFFFFFFu);  // default quality
    b.U32(0);
    b.U16(0);
    b.U16(0);
    b.U16(std::uint16_t(stream_.width));
    b.U16(std::uint16_t(height));
    b.EndChunk(strh);
    const std::size_t strf = b.BeginChunk(FourCC("strf"));
    b.U32(40 + std::uint32_t(stream_.extradata.size()));
    b.U32(stream_.width);
    b.U32(std::uint32_t(stream_.height));
    b.U16(1);
    b.U16(stream_.bitCount);
    b.U32(stream_.compression);
    b.U32(stream_.width * height * stream_.bitCount / 8);
    b.Zeros(16);
    b.Raw(stream_.extradata.data(), stream_.extradata.size());
    b.EndChunk(strf);
    // The super index has its room from the start; until the file needs it
    // the room is JUNK.
    const std::size_t indx = b.BeginChunk(fields.openDml ? FourCC("indx") : FourCC("JUNK"));
    const std::size_t indxStart = b.Size();
    if (fields.openDml) {
        b.U16(4);
        b.U8(0);
        b.U8(0);  // an index of indexes
        // A RIFF begun but without a checkpoint has no index to list yet.
        const auto listed = [](const Riff& r) { return r.index != 0; };
        b.U32(std::uint32_t(std::count_if(fields.riffs.begin(), fields.riffs.end(), listed)));
        b.U32(chunkId_);
        b.Zeros(12);
        for (const Riff& r : fields.riffs) {
            if (!listed(r)) {
                continue;
            }
            b.U64(r.index);
            b.U32(r.indexBytes);
            b.U32(std::uint32_t(r.frameCount));
        }
    }
    b.Zeros(kSuperIndexBytes - (b.Size() - indxStart));
    b.EndChunk(indx);
    b.EndChunk(strl);

    const std::size_t odml = b.BeginChunk(fields.openDml ? FourCC("LIST") : FourCC("JUNK"));
    const std::size_t odmlStart = b.Size();
    if (fields.openDml) {
        b.U32(FourCC("odml"));
        const std::size_t dmlh = b.BeginChunk(FourCC("dmlh"));
        b.U32(std::uint32_t(fields.totalFrames));
        b.Zeros(kDmlhBytes - 4);
        b.EndChunk(dmlh);
    }
    b.Zeros(4 + 8 + kDmlhBytes - (b.Size() - odmlStart));
    b.EndChunk(odml);
    b.EndChunk(hdrl);

    if (b.Size() + 8 > kMoviListAt) {
        return {};  // the codec set-up is too large for the block
    }
    const std::size_t junk = b.BeginChunk(FourCC("JUNK"));
    b.Zeros(kMoviListAt - b.Size());
    b.EndChunk(junk);
    b.U32(FourCC("LIST"));
    b.U32(std::uint32_t(fields.moviEnd - kFirstMoviTag));
    b.U32(FourCC("movi"));
    std::vector<std::uint8_t> block = b.Take();
    const std::uint32_t riffSize = std::uint32_t(fields.firstRiffEnd - 8);
    std::memcpy(block.data() + riff, &riffSize, 4);
    return block;
}

bool AviContainerWriter::WriteHeaderBlock(const HeaderFields& fields) {
    const std::vector<std::uint8_t> header = HeaderBlock(fields);
    // A header write that fails may have landed in part: until one lands
    // whole the header block has to be written again, new frames or not.
    headerUnsure_ = true;
    if (!sink_.WriteAt(0, header.data(), header.size())) {
        return false;
    }
    headerUnsure_ = false;
    return true;
}

std::vector<std::uint8_t> AviContainerWriter::IndexHeader(std::uint32_t id,
                                                          std::size_t entryBytes) const {
    Bytes b;
    b.U32(id);
    b.U32(std::uint32_t(entryBytes));
    return b.Take();
}

void AviContainerWriter::IndexFrame(const Frame& frame) {
    // Kept as they will be written, so that a checkpoint only writes them.
    Bytes b;
    if (!openDml_) {
        b.U32(chunkId_);
        b.U32(frame.key ? kIdx1KeyFrame : 0);
        b.U32(std::uint32_t(frame.offset - kFirstMoviTag));
        b.U32(frame.size);
        const std::vector<std::uint8_t> entry = b.Take();
        idx1Entries_.insert(idx1Entries_.end(), entry.begin(), entry.end());
    } else {
        b.U32(std::uint32_t(frame.offset + 8 - MoviTag(riffs_.back())));
        b.U32(frame.size | (frame.key ? 0 : kStandardIndexNotKey));
        const std::vector<std::uint8_t> entry = b.Take();
        riffEntries_.insert(riffEntries_.end(), entry.begin(), entry.end());
    }
}

void AviContainerWriter::UnindexNewestFrame() {
    if (!openDml_) {
        idx1Entries_.resize(idx1Entries_.size() - kIdx1EntryBytes);
    } else {
        riffEntries_.resize(riffEntries_.size() - kStandardEntryBytes);
    }
}

std::vector<std::uint8_t> AviContainerWriter::StandardIndex(const Riff& riff, std::size_t frames,
                                                            std::size_t room) const {
    const std::uint64_t base = MoviTag(riff);
    const std::size_t count = frames - riff.firstFrame;
    Bytes b;
    b.U32(FourCC("ix00"));
    b.U32(std::uint32_t(24 + kStandardEntryBytes * std::max(count, room)));
    b.U16(2);
    b.U8(0);
    b.U8(1);  // an index of chunks
    b.U32(std::uint32_t(count));
    b.U32(chunkId_);
    b.U64(base);
    b.U32(0);
    if (riff.start == 0) {
        // The first RIFF's, made once when it closes.
        for (std::size_t n = riff.firstFrame; n < frames; ++n) {
            const Frame& frame = frames_[n];
            b.U32(std::uint32_t(frame.offset + 8 - base));
            b.U32(frame.size | (frame.key ? 0 : kStandardIndexNotKey));
        }
        return b.Take();
    }
    std::vector<std::uint8_t> index = b.Take();
    index.insert(index.end(), riffEntries_.begin(),
                 riffEntries_.begin() + long(kStandardEntryBytes * count));
    index.resize(index.size() + kStandardEntryBytes * (std::max(count, room) - count));
    return index;
}

bool AviContainerWriter::AppendAll(std::initializer_list<std::span<const std::uint8_t>> pieces) {
    std::uint64_t at = end_;
    for (const std::span<const std::uint8_t> piece : pieces) {
        if (!sink_.WriteAt(at, piece.data(), piece.size())) {
            return false;
        }
        at += piece.size();
    }
    end_ = at;
    return true;
}

std::vector<std::uint8_t> AviContainerWriter::Idx1Chunk(std::size_t frames,
                                                        std::size_t room) const {
    Bytes b;
    b.U32(FourCC("idx1"));
    b.U32(std::uint32_t(kIdx1EntryBytes * room));
    b.Raw(idx1Entries_.data(), kIdx1EntryBytes * frames);
    for (std::size_t n = frames; n < room; ++n) {
        b.U32(kPaddingEntryId);
        b.Zeros(12);
    }
    return b.Take();
}

std::vector<std::uint8_t> AviContainerWriter::JunkHeader(std::uint64_t payloadBytes) {
    Bytes b;
    b.U32(FourCC("JUNK"));
    b.U32(std::uint32_t(payloadBytes));
    return b.Take();
}

bool AviContainerWriter::Start() {
    if (started_ || stream_.frameRate == 0) {
        return false;
    }
    started_ = true;
    riffs_.push_back(Riff{0, 0});
    // The empty file: the header block, an empty gap and an index of padding.
    gapAt_ = kHeaderBlockBytes;
    indexAt_ = gapAt_ + 8 + room_.firstGapBytes;
    indexRoom_ = std::max<std::size_t>(1, room_.firstIndexEntries);
    const std::uint64_t fileEnd = indexAt_ + 8 + kIdx1EntryBytes * indexRoom_;
    HeaderFields fields{riffs_, false, fileEnd, indexAt_, 0};
    std::vector<std::uint8_t> file = HeaderBlock(fields);
    if (file.empty()) {
        failed_ = true;
        return false;
    }
    const std::vector<std::uint8_t> gap = JunkHeader(room_.firstGapBytes);
    file.insert(file.end(), gap.begin(), gap.end());
    file.resize(file.size() + room_.firstGapBytes);
    const std::vector<std::uint8_t> idx1 = Idx1Chunk(0, indexRoom_);
    file.insert(file.end(), idx1.begin(), idx1.end());
    if (!AppendAll({file})) {
        failed_ = true;
        return false;
    }
    firstRiffEnd_ = committedEnd_ = end_;
    return true;
}

bool AviContainerWriter::WriteFirstRiffHeader(std::size_t frames, std::uint64_t riffEnd,
                                              std::uint64_t moviEnd) {
    std::vector<Riff> riffs = riffs_;
    riffs.front().frameCount = frames;
    const HeaderFields fields{riffs, false, riffEnd, moviEnd, frames};
    if (!WriteHeaderBlock(fields)) {
        return false;
    }
    riffs_ = std::move(riffs);
    return true;
}

bool AviContainerWriter::WriteGapHeader() {
    const std::vector<std::uint8_t> junk = JunkHeader(indexAt_ - gapAt_ - 8);
    return sink_.WriteAt(gapAt_, junk.data(), junk.size());
}

bool AviContainerWriter::CommitFirstRiff(std::size_t frames) {
    if (frames > indexRoom_ && failed_) {
        // The file ends here: room for these frames and not a byte more.
        return GrowFirstRiff(frames, 0, frames);
    }
    if (frames > indexRoom_) {
        std::size_t room = indexRoom_;
        while (room < frames) {
            room *= 2;
        }
        return GrowFirstRiff(frames, GrowthBytes(0), room);
    }
    // New entries over padding first: until the header block counts them the
    // index lists frames the headers do not, which readers take as they are.
    const std::size_t written = riffs_.front().frameCount;
    if (frames > written && !sink_.WriteAt(indexAt_ + 8 + kIdx1EntryBytes * written,
                                           idx1Entries_.data() + kIdx1EntryBytes * written,
                                           kIdx1EntryBytes * (frames - written))) {
        return false;
    }
    return WriteFirstRiffHeader(frames, end_, indexAt_);
}

std::uint64_t AviContainerWriter::GrowthBytes(std::uint32_t chunkBytes) const {
    const std::uint64_t video = gapAt_ - MoviTag(riffs_.back());
    return std::max<std::uint64_t>(
        {room_.firstGapBytes, video / room_.gapShareOfVideo, std::uint64_t{chunkBytes} + 8});
}

bool AviContainerWriter::GrowFirstRiff(std::size_t frames, std::uint64_t gapBytes,
                                       std::size_t entries) {
    // Past the end of the file readers do not look: the new gap's JUNK
    // header and the new index land there first.
    const std::uint64_t newIdx1At = end_ + 8 + gapBytes;
    const std::vector<std::uint8_t> junk = JunkHeader(gapBytes);
    const std::vector<std::uint8_t> idx1 = Idx1Chunk(frames, entries);
    if (!sink_.WriteAt(end_, junk.data(), junk.size()) ||
        !sink_.WriteAt(newIdx1At, idx1.data(), idx1.size())) {
        return false;
    }
    const std::uint64_t newEnd = newIdx1At + idx1.size();
    if (!WriteFirstRiffHeader(frames, newEnd, newIdx1At)) {
        return false;
    }
    end_ = newEnd;
    firstRiffEnd_ = newEnd;
    indexAt_ = newIdx1At;
    indexRoom_ = entries;
    MarkCommitted(frames);
    // The old index is now a chunk inside movi that readers skip; widening
    // the gap's JUNK over it gives its bytes to the frames to come.
    return WriteGapHeader();
}

bool AviContainerWriter::CloseFirstRiff(std::size_t frames) {
    std::vector<Riff> riffs = riffs_;
    Riff& first = riffs.front();
    first.frameCount = frames;
    const std::vector<std::uint8_t> standardIndex = StandardIndex(first, frames, 0);
    first.index = end_;
    first.indexBytes = std::uint32_t(standardIndex.size());
    const std::uint64_t moviEnd = end_ + standardIndex.size();
    const std::vector<std::uint8_t> idx1 = Idx1Chunk(frames, frames);
    if (!sink_.WriteAt(end_, standardIndex.data(), standardIndex.size()) ||
        !sink_.WriteAt(moviEnd, idx1.data(), idx1.size())) {
        return false;
    }
    const std::uint64_t riffEnd = moviEnd + idx1.size();
    const HeaderFields fields{riffs, true, riffEnd, moviEnd, frames};
    if (!WriteHeaderBlock(fields)) {
        return false;
    }
    riffs_ = std::move(riffs);
    openDml_ = true;
    end_ = firstRiffEnd_ = riffEnd;
    firstMoviEnd_ = moviEnd;
    MarkCommitted(frames);
    // The file is whole and closed here either way: a failure only leaves
    // the old index inside movi as a chunk readers skip.
    indexAt_ = first.index;
    WriteGapHeader();
    return true;
}

bool AviContainerWriter::MakeRoomInGap(std::uint32_t chunkBytes, std::size_t framesInRiff,
                                       bool* closeRiff) {
    const Riff& riff = riffs_.back();
    const bool first = !openDml_;
    // What closing the first RIFF appends: a standard index and idx1 of its
    // frames. An extension RIFF's index is in place already.
    const std::uint64_t closingBytes = first ? 64 + 24 * std::uint64_t{framesInRiff} : 0;
    const std::uint64_t riffBytes = end_ - riff.start;
    if (framesInRiff > 1 && riffBytes + closingBytes > riffLimit_) {
        *closeRiff = true;
        return true;
    }
    if (gapAt_ + chunkBytes + 8 <= indexAt_ && framesInRiff <= indexRoom_) {
        return true;
    }
    std::size_t room = indexRoom_;
    while (room < framesInRiff) {
        room *= 2;
    }
    const std::uint64_t fixedBytes =
        first ? 16 + kIdx1EntryBytes * room : 8 + 32 + kStandardEntryBytes * room;
    std::uint64_t gapBytes = GrowthBytes(chunkBytes);
    if (riffBytes + fixedBytes + gapBytes + closingBytes > riffLimit_) {
        const std::uint64_t least = std::uint64_t{chunkBytes} + 8;
        if (framesInRiff > 1 && riffBytes + fixedBytes + least + closingBytes > riffLimit_) {
            *closeRiff = true;
            return true;
        }
        gapBytes = std::max(
            least, riffLimit_ - std::min(riffLimit_, riffBytes + fixedBytes + closingBytes));
    }
    const std::size_t frames = frames_.size();
    return first ? GrowFirstRiff(frames, gapBytes, room) : GrowExtendedRiff(frames, gapBytes, room);
}

bool AviContainerWriter::WriteExtendedRiffHeader(std::uint64_t start, std::uint64_t riffEnd) {
    Bytes b;
    b.U32(FourCC("RIFF"));
    b.U32(std::uint32_t(riffEnd - start - 8));
    b.U32(FourCC("AVIX"));
    b.U32(FourCC("LIST"));
    b.U32(std::uint32_t(riffEnd - start - 20));
    b.U32(FourCC("movi"));
    const std::vector<std::uint8_t> riffHeader = b.Take();
    headerUnsure_ = true;
    return sink_.WriteAt(start, riffHeader.data(), riffHeader.size());
}

bool AviContainerWriter::CommitExtendedRiff(std::size_t frames) {
    std::vector<Riff> riffs = riffs_;
    Riff& riff = riffs.back();
    const std::size_t count = frames - riff.firstFrame;
    if (count > indexRoom_) {
        std::size_t room = indexRoom_;
        while (room < count) {
            room *= 2;
        }
        return failed_ ? GrowExtendedRiff(frames, 0, count)
                       : GrowExtendedRiff(frames, GrowthBytes(0), room);
    }
    // New entries past the ones in use first, then the count in use: until
    // the header block takes it, the index lists frames the headers do not.
    const std::size_t written = riffs_.back().frameCount;
    if (count > written && !sink_.WriteAt(indexAt_ + 32 + kStandardEntryBytes * written,
                                          riffEntries_.data() + kStandardEntryBytes * written,
                                          kStandardEntryBytes * (count - written))) {
        return false;
    }
    const std::uint32_t inUse = std::uint32_t(count);
    if (!sink_.WriteAt(indexAt_ + 12, reinterpret_cast<const std::uint8_t*>(&inUse), 4)) {
        return false;
    }
    riff.frameCount = count;
    riff.index = indexAt_;
    riff.indexBytes = std::uint32_t(32 + kStandardEntryBytes * indexRoom_);
    if (!WriteExtendedRiffHeader(riff.start, end_)) {
        return false;
    }
    const HeaderFields fields{riffs, true, firstRiffEnd_, firstMoviEnd_, frames};
    if (!WriteHeaderBlock(fields)) {
        return false;
    }
    riffs_ = std::move(riffs);
    return true;
}

bool AviContainerWriter::GrowExtendedRiff(std::size_t frames, std::uint64_t gapBytes,
                                          std::size_t entries) {
    std::vector<Riff> riffs = riffs_;
    Riff& riff = riffs.back();
    // As in the first RIFF: the new gap's JUNK header and the new index past
    // the end first, then the RIFF's header and the header block take them in.
    const std::uint64_t newIndexAt = end_ + 8 + gapBytes;
    const std::vector<std::uint8_t> junk = JunkHeader(gapBytes);
    const std::vector<std::uint8_t> index = StandardIndex(riff, frames, entries);
    if (!sink_.WriteAt(end_, junk.data(), junk.size()) ||
        !sink_.WriteAt(newIndexAt, index.data(), index.size())) {
        return false;
    }
    const std::uint64_t newEnd = newIndexAt + index.size();
    riff.frameCount = frames - riff.firstFrame;
    riff.index = newIndexAt;
    riff.indexBytes = std::uint32_t(index.size());
    if (!WriteExtendedRiffHeader(riff.start, newEnd)) {
        return false;
    }
    const HeaderFields fields{riffs, true, firstRiffEnd_, firstMoviEnd_, frames};
    if (!WriteHeaderBlock(fields)) {
        return false;
    }
    riffs_ = std::move(riffs);
    end_ = newEnd;
    indexAt_ = newIndexAt;
    indexRoom_ = entries;
    MarkCommitted(frames);
    return WriteGapHeader();
}

bool AviContainerWriter::Commit(bool closeRiff) {
    const std::size_t frames = frames_.size();
    if (frames == committedFrames_ && !(closeRiff && !openDml_)) {
        return !headerUnsure_ || RewriteHeaders();
    }
    const bool committed = openDml_    ? CommitExtendedRiff(frames)
                           : closeRiff ? CloseFirstRiff(frames)
                                       : CommitFirstRiff(frames);
    if (!committed) {
        return false;
    }
    MarkCommitted(frames);
    return true;
}

bool AviContainerWriter::RewriteHeaders() {
    const std::size_t frames = committedFrames_;
    if (!openDml_) {
        return WriteFirstRiffHeader(frames, end_, indexAt_);
    }
    const Riff& riff = riffs_.back();
    if (riff.start != 0 && riff.index != 0 && !WriteExtendedRiffHeader(riff.start, end_)) {
        return false;
    }
    const HeaderFields fields{riffs_, true, firstRiffEnd_, firstMoviEnd_, frames};
    return WriteHeaderBlock(fields);
}

void AviContainerWriter::MarkCommitted(std::size_t frames) {
    committedFrames_ = frames;
    committedEnd_ = end_;
    framesSinceCheckpoint_ = 0;
}

bool AviContainerWriter::StartExtendedRiff(std::uint32_t firstChunkBytes) {
    if (riffs_.size() >= kSuperIndexEntries) {
        return false;  // the super index is full: the file ends here
    }
    // Past the end of the file: the RIFF's header comes with its first
    // checkpoint; its gap and an index of room wait behind it.
    const std::uint64_t start = end_;
    const std::uint64_t gapAt = start + kExtendedHeaderBytes;
    const std::uint64_t gapBytes =
        std::max<std::uint64_t>(room_.firstGapBytes, std::uint64_t{firstChunkBytes} + 8);
    const std::uint64_t indexAt = gapAt + 8 + gapBytes;
    const std::size_t room = std::max<std::size_t>(1, room_.firstIndexEntries);
    std::vector<std::uint8_t> head(kExtendedHeaderBytes, 0);
    const std::vector<std::uint8_t> junk = JunkHeader(gapBytes);
    head.insert(head.end(), junk.begin(), junk.end());
    const Riff riff{start, frames_.size()};
    riffEntries_.clear();
    const std::vector<std::uint8_t> index = StandardIndex(riff, frames_.size(), room);
    if (!sink_.WriteAt(start, head.data(), head.size()) ||
        !sink_.WriteAt(indexAt, index.data(), index.size())) {
        return false;
    }
    riffs_.push_back(riff);
    end_ = indexAt + index.size();
    gapAt_ = gapAt;
    indexAt_ = indexAt;
    indexRoom_ = room;
    return true;
}

void AviContainerWriter::GiveUpNewestFrame() {
    const Frame frame = frames_.back();
    frames_.pop_back();
    UnindexNewestFrame();
    gapAt_ = frame.offset;
    if (!openDml_) {
        // Its index entry may already lie past the counts; it must not point
        // at the JUNK the frame becomes.
        const std::size_t slot = frames_.size();
        if (slot < indexRoom_) {
            const std::vector<std::uint8_t> padding = Idx1Chunk(0, 1);
            sink_.WriteAt(indexAt_ + 8 + kIdx1EntryBytes * slot, padding.data() + 8,
                          kIdx1EntryBytes);
        }
        return;
    }
    // The count in use may already take in frames past the super index's.
    const std::uint32_t inUse = std::uint32_t(riffs_.back().frameCount);
    sink_.WriteAt(indexAt_ + 12, reinterpret_cast<const std::uint8_t*>(&inUse), 4);
    if (riffs_.back().start != 0 && frames_.size() == riffs_.back().firstFrame &&
        riffs_.back().index == 0) {
        end_ = riffs_.back().start;
        riffs_.pop_back();
    }
}

void AviContainerWriter::EndAfterFailure() {
    failed_ = true;
    for (;;) {
        // A frame header that failed half-way over the gap's is put back.
        WriteGapHeader();
        // Whatever a failed write left past the last whole write goes first.
        sink_.Truncate(end_);
        // Frames already counted stay, whatever the header write says.
        if (Commit(false) || frames_.size() == committedFrames_) {
            break;
        }
        // No room for the index over every frame: give up the newest frame.
        GiveUpNewestFrame();
    }
    // An extended RIFF begun without a frame in it goes too.
    if (riffs_.back().start != 0 && riffs_.back().index == 0) {
        riffs_.pop_back();
    }
    end_ = committedEnd_;
    sink_.Truncate(committedEnd_);
}

bool AviContainerWriter::WriteFrameIntoGap() {
    // The frame's bytes and the JUNK header of the rest of the gap land
    // inside the gap's payload; the frame's own header, over the gap's, last.
    // chunk_ holds the frame's chunk and that JUNK header after it.
    const std::uint64_t chunkBytes = chunk_.size() - 8;
    const std::vector<std::uint8_t> rest = JunkHeader(indexAt_ - gapAt_ - chunkBytes - 8);
    std::copy(rest.begin(), rest.end(), chunk_.end() - 8);
    if (!sink_.WriteAt(gapAt_ + 8, chunk_.data() + 8, chunk_.size() - 8) ||
        !sink_.WriteAt(gapAt_, chunk_.data(), 8)) {
        return false;
    }
    gapAt_ += chunkBytes;
    return true;
}

bool AviContainerWriter::AddFrame(const std::uint8_t* data, std::uint32_t size, bool keyFrame) {
    if (!started_ || failed_ || finished_ || (data == nullptr && size > 0)) {
        return false;
    }
    const std::uint32_t chunkBytes = PaddedChunkBytes(size);
    const Riff& riff = riffs_.back();
    const std::size_t framesInRiff = frames_.size() + 1 - riff.firstFrame;
    bool closeRiff = false;
    if (!MakeRoomInGap(chunkBytes, framesInRiff, &closeRiff)) {
        EndAfterFailure();
        return false;
    }
    if (closeRiff && (!Commit(true) || !StartExtendedRiff(chunkBytes))) {
        EndAfterFailure();
        return false;
    }
    chunk_.resize(chunkBytes + 8);
    const std::uint32_t id = chunkId_;
    std::memcpy(chunk_.data(), &id, 4);
    std::memcpy(chunk_.data() + 4, &size, 4);
    if (size > 0) {
        std::memcpy(chunk_.data() + 8, data, size);
    }
    if (size & 1) {
        chunk_[chunkBytes - 1] = 0;
    }
    const std::uint64_t at = gapAt_;
    if (!WriteFrameIntoGap()) {
        EndAfterFailure();
        return false;
    }
    frames_.push_back(Frame{at, size, keyFrame});
    IndexFrame(frames_.back());
    largestFrame_ = std::max(largestFrame_, size);
    if (++framesSinceCheckpoint_ >= stream_.frameRate) {
        return Checkpoint();
    }
    return true;
}

bool AviContainerWriter::Checkpoint() {
    if (!started_ || failed_) {
        return false;
    }
    if (!Commit(false)) {
        EndAfterFailure();
        return false;
    }
    return true;
}

bool AviContainerWriter::Finish() {
    if (finished_) {
        return !failed_;
    }
    finished_ = true;
    return Checkpoint();
}

}  // namespace zvp::recording
