/*
 * Turns each note or step outcome into one timestamped UTF-8 line and writes it to the log file,
 * when that opened, and to standard output. Outcome also keeps the counts of steps that worked and
 * failed, which Worked() and Failed() report for the summary.
 */
#include "tools/demo_session/session_log.h"

#include <windows.h>

namespace zvp::demo {

// Converts in two passes: the first, with no buffer, only measures the UTF-8 length, and the
// second fills a string of exactly that size; empty input or a failed measurement gives an empty
// string.
std::string Utf8(const std::wstring& text) {
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return {};
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    return bytes;
}

SessionLog::SessionLog(const std::filesystem::path& file)
    : file_(_wfopen(file.c_str(), L"wb")), start_(std::chrono::steady_clock::now()) {}

SessionLog::~SessionLog() {
    if (file_ != nullptr)
        std::fclose(file_);
}

void SessionLog::Note(const std::wstring& text) {
    Write(L"      " + text);
}

void SessionLog::Outcome(const std::wstring& step, bool worked, const std::wstring& detail) {
    (worked ? worked_ : failed_) += 1;
    Write((worked ? L"ok     " : L"FAILED ") + step + L": " + detail);
}

void SessionLog::Write(const std::wstring& line) {
    // Seconds since the session began, so slow steps stand out.
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start_);
    wchar_t stamp[16];
    // Tenths of a second in a six-wide field; 12345 ms elapsed gives "[  12.3] ".
    swprintf(stamp, 16, L"[%6.1f] ", static_cast<double>(elapsed.count()) / 1000.0);
    const std::string bytes = Utf8(stamp + line) + "\n";
    if (file_ != nullptr) {
        std::fwrite(bytes.data(), 1, bytes.size(), file_);
        // Flushing after every line keeps the file complete up to the last step, even when the run
        // ends without the destructor closing it.
        std::fflush(file_);
    }
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}

}  // namespace zvp::demo
