// The byte stream under the AVI muxer. It matters when the disk fills up (or a
// file grows past what the volume allows): the muxer would stop writing
// altogether at the first failed write, also the header fields it patches at
// the end, and leave a file that players refuse. Instead the sink remembers
// the failure, cuts the file back to the end of the last whole frame and
// from then on only lets through writes that fall inside the file, so the
// closing header update still lands and the file plays to its last frame.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace zvp::recording {

class FileSink {
public:
    static constexpr std::uint64_t kNoSizeLimit = ~std::uint64_t{0};

    // sizeLimit: the file may not grow past this many bytes, as if the volume
    // were full there. nullptr when the file cannot be created.
    static std::unique_ptr<FileSink> Create(const std::filesystem::path& path,
                                            std::uint64_t sizeLimit = kNoSizeLimit);
    ~FileSink();
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    // Always accepts the bytes (see above); Failed() tells whether they landed.
    void Write(const std::uint8_t* data, std::size_t size);
    // fseek semantics on the logical stream; returns the new position or -1.
    std::int64_t Seek(std::int64_t offset, int whence);
    std::int64_t LogicalSize() const { return logicalEnd_; }

    // Everything written so far forms whole frames: the file may be cut back
    // to here if a later write fails.
    void Commit();
    bool Failed() const { return failed_; }
    std::uint64_t CommittedSize() const { return committedEnd_; }

private:
    explicit FileSink(std::FILE* file, std::uint64_t sizeLimit);
    bool WriteAt(std::int64_t offset, const std::uint8_t* data, std::size_t size);
    void FailAndCutBack();

    std::FILE* file_;
    std::uint64_t sizeLimit_;
    std::int64_t position_ = 0;
    std::int64_t logicalEnd_ = 0;
    std::uint64_t physicalEnd_ = 0;
    std::uint64_t committedEnd_ = 0;
    bool failed_ = false;
};

}  // namespace zvp::recording
