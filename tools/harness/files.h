// Files that a scenario makes the program write (stills, recordings) land in
// a scratch folder of the scenario's own, removed when the scenario ends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/harness/wait.h"

namespace zvp::harness {

class ScratchDirectory {
public:
    // A new, empty folder under the temporary folder; Path() is empty if it
    // could not be made.
    explicit ScratchDirectory(const std::wstring& prefix = L"zvp-scenario");
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::optional<std::uintmax_t> FileSize(const std::filesystem::path& path);

// Waits until the file exists with at least `minimumSize` bytes and its size
// has stopped changing between two looks (the writer has finished).
bool WaitForFile(const std::filesystem::path& path, std::uintmax_t minimumSize = 1,
                 Duration timeout = kDefaultTimeout);

// The regular files of a folder whose extension matches (case-insensitive,
// with the dot: L".jpg"); all of them when `extension` is empty. Sorted.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder,
                                           const std::wstring& extension = {});

}  // namespace zvp::harness
