/*
 * Scratch folders, file-size polling and folder listings for scenarios. ScratchDirectory makes a
 * uniquely named empty folder under the temporary folder and deletes it with its contents on
 * destruction. WaitForFile polls FileSize through WaitFor until the size reaches a minimum and
 * repeats between looks, and FilesIn lists matching regular files in sorted order.
 */
#include "tools/harness/files.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>

namespace zvp::harness {

namespace {

// Lowercases each character through towlower, so extension matching ignores case.
std::wstring Lower(std::wstring text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return text;
}

}  // namespace

ScratchDirectory::ScratchDirectory(const std::wstring& prefix) {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    // Without a temporary folder path_ stays empty.
    if (error)
        return;
    // Process id and tick count keep folders of parallel or repeated runs apart.
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path candidate =
            base / (prefix + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                    std::to_wstring(GetTickCount()) + L"-" + std::to_wstring(attempt));
        // create_directory returns false for a name that already exists, so a clash moves on to
        // the next attempt; after 100 failures path_ stays empty.
        if (std::filesystem::create_directory(candidate, error) && !error) {
            path_ = std::move(candidate);
            return;
        }
    }
}

ScratchDirectory::~ScratchDirectory() {
    // Nothing to remove when construction failed.
    if (path_.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::optional<std::uintmax_t> FileSize(const std::filesystem::path& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        return std::nullopt;
    return size;
}

bool WaitForFile(const std::filesystem::path& path, std::uintmax_t minimumSize, Duration timeout) {
    std::optional<std::uintmax_t> lastSize;
    return WaitFor(
        [&] {
            const std::optional<std::uintmax_t> size = FileSize(path);
            // Settled needs two looks in a row with the same size of at least minimumSize; the
            // first look only records lastSize, so it never succeeds.
            const bool settled = size && *size >= minimumSize && size == lastSize;
            lastSize = size;
            return settled;
        },
        timeout);
}

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder,
                                           const std::wstring& extension) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // A folder that cannot be opened sets error and the loop yields nothing, giving an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.is_regular_file(error))
            continue;
        if (!extension.empty() && Lower(entry.path().extension().wstring()) != Lower(extension)) {
            continue;
        }
        files.push_back(entry.path());
    }
    // Sorted by path so callers see a stable order.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace zvp::harness
