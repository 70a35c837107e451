// The recording's file under the AVI writer. Writes go straight to the system
// (no buffering of our own), so a write that does not fit - a full volume, a
// file at the volume's size limit - is reported by the call that made it.
// The size limit makes the file behave as if the volume were full there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>

#include "recording/avi_sink.h"

namespace zvp::recording {

class FileSink final : public AviSink {
public:
    static constexpr std::uint64_t kNoSizeLimit = ~std::uint64_t{0};

    // Creates (or empties) the file for writing; nullptr when it cannot be
    // opened: a missing or read-only folder, a file open elsewhere.
    static std::unique_ptr<FileSink> Create(const std::filesystem::path& path,
                                            std::uint64_t sizeLimit = kNoSizeLimit);
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    bool WriteAt(std::uint64_t offset, const std::uint8_t* data, std::size_t size) override;
    bool Truncate(std::uint64_t size) override;

    // Closes every file still open for a recording whose thread was given up
    // on and will never close it. The file stays as its last checkpoint left
    // it (whole); later writes to it fail. A file whose write is stuck in the
    // system is left to it.
    static void CloseFilesOfAbandonedRecording();

private:
    struct Handle;
    FileSink(std::unique_ptr<Handle> handle, std::uint64_t sizeLimit);
    bool CloseIfIdle();

    std::unique_ptr<Handle> handle_;
    std::uint64_t sizeLimit_;
    // Held while the file is used, so that it is never closed under a write.
    std::timed_mutex use_;
};

}  // namespace zvp::recording
