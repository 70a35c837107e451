#include "recording/avi_container_writer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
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

std::vector<std::uint8_t> AviContainerWriter::Idx1(std::size_t frames) const {
    Bytes b;
    const std::size_t idx1 = b.BeginChunk(FourCC("idx1"));
    for (std::size_t n = 0; n < frames; ++n) {
        const Frame& frame = frames_[n];
        b.U32(chunkId_);
        b.U32(frame.key ? kIdx1KeyFrame : 0);
        b.U32(std::uint32_t(frame.offset - kFirstMoviTag));
        b.U32(frame.size);
    }
    b.EndChunk(idx1);
    return b.Take();
}

std::vector<std::uint8_t> AviContainerWriter::StandardIndex(const Riff& riff,
                                                            std::size_t frames) const {
    const std::uint64_t base = MoviTag(riff);
    Bytes b;
    const std::size_t ix = b.BeginChunk(FourCC("ix00"));
    b.U16(2);
    b.U8(0);
    b.U8(1);  // an index of chunks
    b.U32(std::uint32_t(frames - riff.firstFrame));
    b.U32(chunkId_);
    b.U64(base);
    b.U32(0);
    for (std::size_t n = riff.firstFrame; n < frames; ++n) {
        const Frame& frame = frames_[n];
        b.U32(std::uint32_t(frame.offset + 8 - base));
        b.U32(frame.size | (frame.key ? 0 : kStandardIndexNotKey));
    }
    b.EndChunk(ix);
    return b.Take();
}

bool AviContainerWriter::Append(const std::vector<std::uint8_t>& bytes) {
    if (!sink_.WriteAt(end_, bytes.data(), bytes.size())) {
        return false;
    }
    end_ += bytes.size();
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
    const std::vector<std::uint8_t> idx1 = Idx1(0);
    file.insert(file.end(), idx1.begin(), idx1.end());
    if (!Append(file)) {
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
    std::vector<std::uint8_t> bytes;
    if (closeRiff) {
        bytes = StandardIndex(first, frames);
        first.index = end_;
        first.indexBytes = std::uint32_t(bytes.size());
    }
    const std::uint64_t moviEnd = end_ + bytes.size();
    const std::vector<std::uint8_t> idx1 = Idx1(frames);
    bytes.insert(bytes.end(), idx1.begin(), idx1.end());
    const std::uint64_t start = end_;
    if (!Append(bytes)) {
        return false;
    }
    const HeaderFields fields{riffs, closeRiff, start + bytes.size(), moviEnd, frames};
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
    if (!Append(index)) {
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
    if (!Append(placeholder)) {
        return false;
    }
    riffs_.push_back(Riff{start, frames_.size()});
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
