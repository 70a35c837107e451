// The demonstration's record: what each step did, whether it worked, and what
// the viewer showed when it did not. Written as UTF-8 text to session.log in
// the output folder and echoed to the console, so a reader of the run sees the
// progress live and finds the whole story afterwards.
#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace zvp::demo {

class SessionLog {
public:
    // Opens (replacing) the log file; Opened() is false if it cannot be made,
    // and the log then goes to the console alone.
    explicit SessionLog(const std::filesystem::path& file);
    ~SessionLog();
    SessionLog(const SessionLog&) = delete;
    SessionLog& operator=(const SessionLog&) = delete;

    bool Opened() const { return file_ != nullptr; }

    // A line of detail inside the current step.
    void Note(const std::wstring& text);
    // The outcome of one step, as the summary lists it: "ok    name: detail"
    // or "FAILED name: detail".
    void Outcome(const std::wstring& step, bool worked, const std::wstring& detail);

    int Worked() const { return worked_; }
    int Failed() const { return failed_; }

private:
    void Write(const std::wstring& line);

    std::FILE* file_ = nullptr;
    std::chrono::steady_clock::time_point start_;
    int worked_ = 0;
    int failed_ = 0;
};

// The text as UTF-8, for the log and the console.
std::string Utf8(const std::wstring& text);

}  // namespace zvp::demo
