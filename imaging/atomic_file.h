// Writes a file so that it is either complete under its name or not there:
// the bytes go to a temporary file beside the target, which replaces the
// target only after every write and the close have succeeded. A failed write
// (missing folder, no rights, full disk) removes the temporary file and is
// reported as failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace zvp {

// The file operations the writer needs, replaceable so that tests can make
// each of them fail.
class FileOps {
public:
    class Output {
    public:
        virtual ~Output() = default;
        virtual bool Write(const uint8_t* data, size_t size) = 0;
        // Flushes and closes; false when buffered bytes could not be written.
        virtual bool Close() = 0;
    };

    virtual ~FileOps() = default;
    // Creates or truncates the file; null on failure.
    virtual std::unique_ptr<Output> Create(const std::filesystem::path& path) = 0;
    // Moves `from` over `to`, replacing an existing file.
    virtual bool Replace(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    virtual void Remove(const std::filesystem::path& path) = 0;
};

// The real file system.
FileOps& SystemFileOps();

// The form of a Windows path that lifts the 260-character limit on paths:
// "\\?\C:\dir\file" for a full path with a drive, "\\?\UNC\server\share\file"
// for a network path; anything else (relative, already in that form) as it is.
// In the long form forward slashes become backslashes, its only separator.
std::wstring ExtendedLengthForm(std::wstring_view path);

// The temporary name used beside `target` while it is written.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& target);

// Writes the parts one after the other into `target`; true only when the
// whole file is in place.
bool WriteFileAtomically(const std::filesystem::path& target,
                         std::span<const std::span<const uint8_t>> parts,
                         FileOps& ops = SystemFileOps());

}  // namespace zvp
