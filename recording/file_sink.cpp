/*
 * Puts the recording's bytes into one system file through positioned writes, with a Handle per
 * platform. Each sink registers itself in a process-wide set, so CloseFilesOfAbandonedRecording
 * can close it from another thread. use_ serialises that close against WriteAt and Truncate, and
 * once closed a sink fails every later call.
 */
#include "recording/file_sink.h"

#include <algorithm>
#include <chrono>
#include <set>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace zvp::recording {

#ifdef _WIN32
struct FileSink::Handle {
    HANDLE file = INVALID_HANDLE_VALUE;
    ~Handle() {
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
        }
    }
    bool Write(std::uint64_t offset, const std::uint8_t* data, std::size_t size) {
        // The OVERLAPPED carries the 64-bit offset as two 32-bit halves. The handle is opened
        // without overlapped I/O, so the call still completes before it returns.
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD written = 0;
        // A short count is reported as failure, though the bytes written may already be in the
        // file.
        return WriteFile(file, data, static_cast<DWORD>(size), &written, &at) != 0 &&
               written == size;
    }
    bool Truncate(std::uint64_t size) {
        LARGE_INTEGER end;
        end.QuadPart = static_cast<LONGLONG>(size);
        return SetFilePointerEx(file, end, nullptr, FILE_BEGIN) != 0 && SetEndOfFile(file) != 0;
    }
};

std::unique_ptr<FileSink> FileSink::Create(const std::filesystem::path& path,
                                           std::uint64_t sizeLimit) {
    auto handle = std::make_unique<Handle>();
    // Others may read the file while it is being recorded: it is whole at
    // every checkpoint.
    handle->file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle->file == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    return std::unique_ptr<FileSink>(new FileSink(std::move(handle), sizeLimit));
}
#else
struct FileSink::Handle {
    int file = -1;
    ~Handle() {
        if (file >= 0) {
            close(file);
        }
    }
    bool Write(std::uint64_t offset, const std::uint8_t* data, std::size_t size) {
        // pwrite may write fewer bytes than asked, so it loops: a 1000-byte request that returns
        // 600 goes on with 400 bytes at offset + 600.
        while (size > 0) {
            const ssize_t written = pwrite(file, data, size, static_cast<off_t>(offset));
            // A return of zero fails as well, since retrying it could loop without end.
            if (written <= 0) {
                return false;
            }
            data += written;
            size -= static_cast<std::size_t>(written);
            offset += static_cast<std::uint64_t>(written);
        }
        return true;
    }
    bool Truncate(std::uint64_t size) { return ftruncate(file, static_cast<off_t>(size)) == 0; }
};

std::unique_ptr<FileSink> FileSink::Create(const std::filesystem::path& path,
                                           std::uint64_t sizeLimit) {
    auto handle = std::make_unique<Handle>();
    // O_TRUNC empties an existing file, as CREATE_ALWAYS does on Windows.
    handle->file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (handle->file < 0) {
        return nullptr;
    }
    return std::unique_ptr<FileSink>(new FileSink(std::move(handle), sizeLimit));
}
#endif

namespace {

// The files open for recording; in this program at most one at a time.
std::mutex openFilesLock;
std::set<FileSink*>& OpenFiles() {
    static std::set<FileSink*> files;
    return files;
}

// How long a close waits for a write under way before leaving the file be.
constexpr auto kCloseWait = std::chrono::milliseconds(200);

}  // namespace

FileSink::FileSink(std::unique_ptr<Handle> handle, std::uint64_t sizeLimit)
    : handle_(std::move(handle)), sizeLimit_(sizeLimit) {
    std::lock_guard lock(openFilesLock);
    OpenFiles().insert(this);
}

FileSink::~FileSink() {
    std::lock_guard lock(openFilesLock);
    OpenFiles().erase(this);
}

bool FileSink::CloseIfIdle() {
    // Waits up to kCloseWait for a write in progress. If that write still holds use_, the file
    // stays open and false is returned.
    if (!use_.try_lock_for(kCloseWait)) {
        return false;
    }
    // With the handle gone, later WriteAt and Truncate calls return false instead of reaching a
    // closed file.
    handle_.reset();
    use_.unlock();
    return true;
}

void FileSink::CloseFilesOfAbandonedRecording() {
    // openFilesLock is held for the whole loop, so a sink being destroyed meanwhile waits, and
    // each file can add up to 200 ms.
    std::lock_guard lock(openFilesLock);
    for (FileSink* file : OpenFiles()) {
        file->CloseIfIdle();
    }
}

bool FileSink::WriteAt(std::uint64_t offset, const std::uint8_t* data, std::size_t size) {
    std::lock_guard lock(use_);
    if (!handle_) {
        return false;
    }
    if (size == 0) {
        return true;
    }
    // Up to the limit the bytes land, as they would on a volume filling up.
    const std::uint64_t room = offset >= sizeLimit_ ? 0 : sizeLimit_ - offset;
    const std::size_t allowed = static_cast<std::size_t>(std::min<std::uint64_t>(size, room));
    if (allowed > 0 && !handle_->Write(offset, data, allowed)) {
        return false;
    }
    return allowed == size;
}

bool FileSink::Truncate(std::uint64_t size) {
    std::lock_guard lock(use_);
    return handle_ && handle_->Truncate(size);
}

}  // namespace zvp::recording
