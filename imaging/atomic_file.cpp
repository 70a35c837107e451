/*
 * Supplies the real file operations over stdio and platform calls, the extended-length path form,
 * and the atomic writer. WriteFileAtomically creates the target's ".partial" sibling through a
 * FileOps, writes every part into it, closes it and then moves it over the target. Any failing
 * step removes the temporary file. On Windows, each path passed to the system is first normalised
 * and put into the extended-length form.
 */
#include "imaging/atomic_file.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace zvp {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

class StdioOutput final : public FileOps::Output {
public:
    explicit StdioOutput(std::FILE* file) : file_(file) {}

    bool Write(const uint8_t* data, size_t size) override {
        // An empty part never reaches fwrite, so its data pointer may be null.
        return size == 0 || std::fwrite(data, 1, size, file_.get()) == size;
    }

    bool Close() override {
        // Flushing separately surfaces write errors. Releasing the pointer stops the deleter from
        // closing the file a second time.
        const bool flushed = std::fflush(file_.get()) == 0;
        return std::fclose(file_.release()) == 0 && flushed;
    }

private:
    std::unique_ptr<std::FILE, FileCloser> file_;
};

#ifdef _WIN32
// A still may go into any folder the platform allows, and its temporary name
// is longer than its own: in the long form neither meets the path limit.
std::wstring SystemPath(const std::filesystem::path& path) {
    return ExtendedLengthForm(path.lexically_normal().native());
}
#endif

class SystemOps final : public FileOps {
public:
    std::unique_ptr<Output> Create(const std::filesystem::path& path) override {
#ifdef _WIN32
        // The wide name keeps Korean folder names intact whatever the code page.
        std::FILE* file = _wfopen(SystemPath(path).c_str(), L"wb");
#else
        std::FILE* file = std::fopen(path.c_str(), "wb");
#endif
        if (file == nullptr) {
            return nullptr;
        }
        return std::make_unique<StdioOutput>(file);
    }

    bool Replace(const std::filesystem::path& from, const std::filesystem::path& to) override {
#ifdef _WIN32
        return MoveFileExW(SystemPath(from).c_str(), SystemPath(to).c_str(),
                           MOVEFILE_REPLACE_EXISTING) != 0;
#else
        std::error_code error;
        std::filesystem::rename(from, to, error);
        return !error;
#endif
    }

    void Remove(const std::filesystem::path& path) override {
#ifdef _WIN32
        DeleteFileW(SystemPath(path).c_str());
#else
        std::error_code error;
        std::filesystem::remove(path, error);
#endif
    }
};

}  // namespace

FileOps& SystemFileOps() {
    // A single instance, built on first use.
    static SystemOps ops;
    return ops;
}

std::wstring ExtendedLengthForm(std::wstring_view path) {
    std::wstring slashed(path);
    std::replace(slashed.begin(), slashed.end(), L'/', L'\\');
    // Paths already in the extended or device form come back unchanged except for the slashes.
    if (slashed.rfind(L"\\\\?\\", 0) == 0 || slashed.rfind(L"\\\\.\\", 0) == 0) {
        return slashed;
    }
    // A drive letter, colon and backslash. For example, "C:/a/b" becomes "\\?\C:\a\b".
    const bool drive =
        slashed.size() >= 3 && slashed[1] == L':' && slashed[2] == L'\\' &&
        ((slashed[0] >= L'A' && slashed[0] <= L'Z') || (slashed[0] >= L'a' && slashed[0] <= L'z'));
    if (drive) {
        return L"\\\\?\\" + slashed;
    }
    // A network path: "\\server\share\f" becomes "\\?\UNC\server\share\f".
    if (slashed.size() > 2 && slashed.rfind(L"\\\\", 0) == 0) {
        return L"\\\\?\\UNC\\" + slashed.substr(2);
    }
    // Anything else, such as the relative "dir/f", is returned as given, with its forward slashes
    // kept.
    return std::wstring(path);
}

std::filesystem::path TemporaryPathFor(const std::filesystem::path& target) {
    std::filesystem::path temporary = target;
    // For example, "scan.jpg" becomes "scan.jpg.partial".
    temporary += ".partial";
    return temporary;
}

bool WriteFileAtomically(const std::filesystem::path& target,
                         std::span<const std::span<const uint8_t>> parts, FileOps& ops) {
    const std::filesystem::path temporary = TemporaryPathFor(target);
    std::unique_ptr<FileOps::Output> output = ops.Create(temporary);
    if (output == nullptr) {
        return false;
    }
    bool written = true;
    for (const std::span<const uint8_t> part : parts) {
        if (!output->Write(part.data(), part.size())) {
            written = false;
            break;
        }
    }
    // Closed even after a failed write, so the file is released before Remove.
    const bool closed = output->Close();
    // The target is replaced only if every write and the close succeeded. A failed Replace also
    // removes the temporary file, leaving the existing target as it was.
    if (!written || !closed || !ops.Replace(temporary, target)) {
        ops.Remove(temporary);
        return false;
    }
    return true;
}

}  // namespace zvp
