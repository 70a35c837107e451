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
                                       std::uint64_t riffLimit)
    : sink_(sink),
      stream_(std::move(stream)),
      riffLimit_(riffLimit),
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
        b.U32(std::uint32_t(fields.riffs.size()));
        b.U32(chunkId_);
        b.Zeros(12);
        for (const Riff& r : fields.riffs) {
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

std::vector<std::uint8_t> AviContainerWriter::StandardIndex(const Riff& riff,
                                                            std::size_t frames) const {
    const std::uint64_t base = MoviTag(riff);
    const std::size_t count = frames - riff.firstFrame;
    Bytes b;
    b.U32(FourCC("ix00"));
    b.U32(std::uint32_t(24 + kStandardEntryBytes * count));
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
    index.insert(index.end(), riffEntries_.begin(), riffEntries_.end());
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

bool AviContainerWriter::Start() {
    if (started_ || stream_.frameRate == 0) {
        return false;
    }
    started_ = true;
    riffs_.push_back(Riff{0, 0});
    // The empty file: the header block and an empty index right after it.
    HeaderFields fields{riffs_, false, kHeaderBlockBytes + 8, kHeaderBlockBytes, 0};
    std::vector<std::uint8_t> file = HeaderBlock(fields);
    if (file.empty()) {
        failed_ = true;
        return false;
    }
    const std::vector<std::uint8_t> idx1 = IndexHeader(FourCC("idx1"), 0);
    file.insert(file.end(), idx1.begin(), idx1.end());
    if (!AppendAll({file})) {
        failed_ = true;
        return false;
    }
    idx1At_ = kHeaderBlockBytes;
    firstRiffEnd_ = committedEnd_ = end_;
    firstMoviEnd_ = kHeaderBlockBytes;
    return true;
}

bool AviContainerWriter::CommitFirstRiff(std::size_t frames, bool closeRiff) {
    std::vector<Riff> riffs = riffs_;
    Riff& first = riffs.front();
    first.frameCount = frames;
    std::vector<std::uint8_t> prefix;
    if (closeRiff) {
        prefix = StandardIndex(first, frames);
        first.index = end_;
        first.indexBytes = std::uint32_t(prefix.size());
    }
    const std::uint64_t moviEnd = end_ + prefix.size();
    const std::vector<std::uint8_t> idx1 = IndexHeader(FourCC("idx1"), idx1Entries_.size());
    prefix.insert(prefix.end(), idx1.begin(), idx1.end());
    if (!AppendAll({prefix, idx1Entries_})) {
        return false;
    }
    const HeaderFields fields{riffs, closeRiff, end_, moviEnd, frames};
    const std::vector<std::uint8_t> header = HeaderBlock(fields);
    if (!sink_.WriteAt(0, header.data(), header.size())) {
        return false;
    }
    // The old index now lies inside the movi list; as JUNK no reader can
    // take it for the file's index.
    if (!sink_.WriteAt(idx1At_, reinterpret_cast<const std::uint8_t*>("JUNK"), 4)) {
        return false;
    }
    riffs_ = std::move(riffs);
    openDml_ = closeRiff;
    idx1At_ = moviEnd;
    firstMoviEnd_ = moviEnd;
    firstRiffEnd_ = end_;
    return true;
}

bool AviContainerWriter::CommitExtendedRiff(std::size_t frames) {
    std::vector<Riff> riffs = riffs_;
    Riff& riff = riffs.back();
    const std::uint64_t oldIndex = riff.index;
    riff.frameCount = frames - riff.firstFrame;
    const std::vector<std::uint8_t> index = StandardIndex(riff, frames);
    riff.index = end_;
    riff.indexBytes = std::uint32_t(index.size());
    if (!AppendAll({index})) {
        return false;
    }
    Bytes b;
    b.U32(FourCC("RIFF"));
    b.U32(std::uint32_t(end_ - riff.start - 8));
    b.U32(FourCC("AVIX"));
    b.U32(FourCC("LIST"));
    b.U32(std::uint32_t(end_ - riff.start - 20));
    b.U32(FourCC("movi"));
    const std::vector<std::uint8_t> riffHeader = b.Take();
    if (!sink_.WriteAt(riff.start, riffHeader.data(), riffHeader.size())) {
        return false;
    }
    const HeaderFields fields{riffs, true, firstRiffEnd_, firstMoviEnd_, frames};
    const std::vector<std::uint8_t> header = HeaderBlock(fields);
    if (!sink_.WriteAt(0, header.data(), header.size())) {
        return false;
    }
    if (oldIndex != 0 &&
        !sink_.WriteAt(oldIndex, reinterpret_cast<const std::uint8_t*>("JUNK"), 4)) {
        return false;
    }
    riffs_ = std::move(riffs);
    return true;
}

bool AviContainerWriter::Commit(bool closeRiff) {
    const std::size_t frames = frames_.size();
    if (frames == committedFrames_ && !(closeRiff && !openDml_)) {
        return true;
    }
    const bool committed =
        openDml_ ? CommitExtendedRiff(frames) : CommitFirstRiff(frames, closeRiff);
    if (!committed) {
        return false;
    }
    committedFrames_ = frames;
    committedEnd_ = end_;
    framesSinceCheckpoint_ = 0;
    return true;
}

bool AviContainerWriter::StartExtendedRiff() {
    if (riffs_.size() >= kSuperIndexEntries) {
        return false;  // the super index is full: the file ends here
    }
    const std::vector<std::uint8_t> placeholder(kExtendedHeaderBytes, 0);
    const std::uint64_t start = end_;
    if (!AppendAll({placeholder})) {
        return false;
    }
    riffs_.push_back(Riff{start, frames_.size()});
    riffEntries_.clear();
    return true;
}

void AviContainerWriter::EndAfterFailure() {
    failed_ = true;
    for (;;) {
        // Whatever a failed write left past the last whole write goes first.
        sink_.Truncate(end_);
        if (frames_.size() == committedFrames_ || Commit(false)) {
            break;
        }
        // No room for the index over every frame: give up the newest frame.
        end_ = frames_.back().offset;
        frames_.pop_back();
        UnindexNewestFrame();
        if (riffs_.back().start != 0 && frames_.size() == riffs_.back().firstFrame &&
            riffs_.back().index == 0) {
            end_ = riffs_.back().start;
            riffs_.pop_back();
        }
    }
    // An extended RIFF begun without a frame in it goes too.
    if (riffs_.back().start != 0 && riffs_.back().index == 0) {
        riffs_.pop_back();
    }
    end_ = committedEnd_;
    sink_.Truncate(committedEnd_);
}

bool AviContainerWriter::AddFrame(const std::uint8_t* data, std::uint32_t size, bool keyFrame) {
    if (!started_ || failed_ || finished_ || (data == nullptr && size > 0)) {
        return false;
    }
    const std::uint32_t chunkBytes = PaddedChunkBytes(size);
    const Riff& riff = riffs_.back();
    const std::size_t framesInRiff = frames_.size() + 1 - riff.firstFrame;
    // Room for the frame and the indexes that close the RIFF (idx1 and ix00
    // in the first).
    const std::uint64_t projected = end_ + chunkBytes - riff.start + 64 + 24 * framesInRiff;
    if (framesInRiff > 1 && projected > riffLimit_) {
        if (!Commit(true) || !StartExtendedRiff()) {
            EndAfterFailure();
            return false;
        }
    }
    chunk_.resize(chunkBytes);
    const std::uint32_t id = chunkId_;
    std::memcpy(chunk_.data(), &id, 4);
    std::memcpy(chunk_.data() + 4, &size, 4);
    if (size > 0) {
        std::memcpy(chunk_.data() + 8, data, size);
    }
    if (size & 1) {
        chunk_.back() = 0;
    }
    if (!sink_.WriteAt(end_, chunk_.data(), chunk_.size())) {
        EndAfterFailure();
        return false;
    }
    frames_.push_back(Frame{end_, size, keyFrame});
    IndexFrame(frames_.back());
    end_ += chunkBytes;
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
