#include "recording/file_sink.h"

#include <algorithm>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace zvp::recording {
namespace {

std::FILE* OpenForWriting(const std::filesystem::path& path) {
#ifdef _WIN32
    return _wfopen(path.c_str(), L"wb");
#else
    return std::fopen(path.c_str(), "wb");
#endif
}

bool SeekFile(std::FILE* file, std::int64_t offset) {
#ifdef _WIN32
    return _fseeki64(file, offset, SEEK_SET) == 0;
#else
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

bool TruncateFile(std::FILE* file, std::uint64_t size) {
    std::fflush(file);
#ifdef _WIN32
    return _chsize_s(_fileno(file), static_cast<long long>(size)) == 0;
#else
    return ftruncate(fileno(file), static_cast<off_t>(size)) == 0;
#endif
}

}  // namespace

std::unique_ptr<FileSink> FileSink::Create(const std::filesystem::path& path,
                                           std::uint64_t sizeLimit) {
    std::FILE* file = OpenForWriting(path);
    if (file == nullptr) {
        return nullptr;
    }
    // The muxer buffers; unbuffered stdio reports a full disk on the write
    // that hit it rather than at some later flush.
    std::setvbuf(file, nullptr, _IONBF, 0);
    return std::unique_ptr<FileSink>(new FileSink(file, sizeLimit));
}

FileSink::FileSink(std::FILE* file, std::uint64_t sizeLimit) : file_(file), sizeLimit_(sizeLimit) {}

FileSink::~FileSink() {
    std::fclose(file_);
}

bool FileSink::WriteAt(std::int64_t offset, const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return true;
    }
    if (!SeekFile(file_, offset)) {
        return false;
    }
    const std::uint64_t begin = static_cast<std::uint64_t>(offset);
    const std::uint64_t room = begin >= sizeLimit_ ? 0 : sizeLimit_ - begin;
    const std::size_t allowed = static_cast<std::size_t>(std::min<std::uint64_t>(size, room));
    const std::size_t written = std::fwrite(data, 1, allowed, file_);
    physicalEnd_ = std::max<std::uint64_t>(physicalEnd_, begin + written);
    return written == size;
}

void FileSink::FailAndCutBack() {
    failed_ = true;
    TruncateFile(file_, committedEnd_);
    physicalEnd_ = committedEnd_;
}

void FileSink::Write(const std::uint8_t* data, std::size_t size) {
    const std::int64_t begin = position_;
    position_ += static_cast<std::int64_t>(size);
    logicalEnd_ = std::max(logicalEnd_, position_);
    if (!failed_) {
        if (!WriteAt(begin, data, size)) {
            FailAndCutBack();
        }
        return;
    }
    // After a failure only the part inside the kept file is written: the
    // header fields the muxer patches when it closes the file.
    const std::int64_t keptEnd = static_cast<std::int64_t>(committedEnd_);
    if (begin >= keptEnd) {
        return;
    }
    const std::size_t inside =
        static_cast<std::size_t>(std::min<std::int64_t>(keptEnd - begin, std::int64_t(size)));
    WriteAt(begin, data, inside);
}

std::int64_t FileSink::Seek(std::int64_t offset, int whence) {
    std::int64_t target = -1;
    switch (whence) {
        case SEEK_SET:
            target = offset;
            break;
        case SEEK_CUR:
            target = position_ + offset;
            break;
        case SEEK_END:
            target = logicalEnd_ + offset;
            break;
        default:
            return -1;
    }
    if (target < 0) {
        return -1;
    }
    position_ = target;
    return position_;
}

void FileSink::Commit() {
    if (!failed_) {
        committedEnd_ = physicalEnd_;
    }
}

}  // namespace zvp::recording
