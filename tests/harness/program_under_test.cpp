/*
 * Launches the program under test and tracks it through one process handle. BuildEnvironmentBlock
 * copies the harness's own environment and drops any inherited ZVP_VIRTUAL_CAMERA and each
 * override's name, matching names case-insensitively. It then appends the requested values and
 * ends the block with a second null. Start passes this block with CREATE_UNICODE_ENVIRONMENT and
 * keeps only the process handle and ID, which IsRunning, WaitForExit, ExitCode and Terminate then
 * query. Destroying the object terminates a process that is still running.
 */
#include "tests/harness/program_under_test.h"

#include <cwctype>

namespace zvp::harness {

namespace {

constexpr UINT kTerminatedExitCode = 0xDEAD;
constexpr Duration kTerminateTimeout{5000};
constexpr wchar_t kVirtualCameraVariable[] = L"ZVP_VIRTUAL_CAMERA";

// Variable names compare without regard to case on Windows.
bool SameName(const std::wstring& entry, const std::wstring& name) {
    // The entry must be longer than the name and have '=' right after it. "Path=C:\x" matches
    // "PATH", but "PATHEXT=.exe" does not.
    if (entry.size() <= name.size() || entry[name.size()] != L'=')
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        if (std::towupper(entry[i]) != std::towupper(name[i]))
            return false;
    }
    return true;
}

std::vector<std::wstring> CurrentEnvironment() {
    std::vector<std::wstring> entries;
    wchar_t* block = GetEnvironmentStringsW();
    if (block == nullptr)
        return entries;
    // The block is a run of null-terminated strings ended by an empty one; each step skips the
    // length of the entry just copied plus its null.
    for (const wchar_t* entry = block; *entry != L'\0'; entry += entries.back().size() + 1) {
        entries.emplace_back(entry);
    }
    FreeEnvironmentStringsW(block);
    return entries;
}

void Remove(std::vector<std::wstring>& entries, const std::wstring& name) {
    std::erase_if(entries, [&](const std::wstring& entry) { return SameName(entry, name); });
}

}  // namespace

std::wstring WindowsPathFromBuildPath(const char* buildPath) {
    std::wstring path;
    // Each byte is widened on its own, so a multi-byte UTF-8 character becomes several wchar_t
    // units.
    for (const char* c = buildPath; *c != '\0'; ++c) {
        path.push_back(*c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(*c)));
    }
    // A path starting at the root is placed on drive Z:, so "/src/a" becomes "Z:\src\a".
    if (!path.empty() && path.front() == L'\\')
        path.insert(0, L"Z:");
    return path;
}

std::wstring BuildEnvironmentBlock(const LaunchOptions& options) {
    std::vector<std::wstring> entries = CurrentEnvironment();
    // The inherited value is removed even when virtualCamera is unset, so the child sees the
    // variable only when asked.
    Remove(entries, kVirtualCameraVariable);
    if (options.virtualCamera) {
        entries.push_back(std::wstring(kVirtualCameraVariable) + L"=" + *options.virtualCamera);
    }
    // Each override replaces any earlier entry of the same name, including the virtual camera
    // entry just added.
    for (const auto& [name, value] : options.environment) {
        Remove(entries, name);
        entries.push_back(name + L"=" + value);
    }
    std::wstring block;
    for (const std::wstring& entry : entries) {
        block += entry;
        block.push_back(L'\0');
    }
    block.push_back(L'\0');
    return block;
}

ProgramUnderTest::~ProgramUnderTest() {
    if (IsRunning())
        Terminate();
}

bool ProgramUnderTest::Start(const std::wstring& executable, const LaunchOptions& options) {
    // One process per object: a second Start is refused while a handle is held, even if that
    // process has exited.
    if (process_)
        return false;
    std::wstring environment = BuildEnvironmentBlock(options);
    // CreateProcessW may write into the command line, so it gets its own copy.
    std::wstring commandLine = L"\"" + executable + L"\"";
    if (!options.arguments.empty())
        commandLine += L" " + options.arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    const wchar_t* folder =
        options.workingDirectory.empty() ? nullptr : options.workingDirectory.c_str();
    if (!CreateProcessW(executable.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        CREATE_UNICODE_ENVIRONMENT, environment.data(), folder, &startup, &info)) {
        return false;
    }
    CloseHandle(info.hThread);
    process_ = UniqueHandle(info.hProcess);
    processId_ = info.dwProcessId;
    return true;
}

bool ProgramUnderTest::IsRunning() const {
    // A zero-timeout wait returns WAIT_TIMEOUT only while the process has not ended.
    return process_ && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT;
}

bool ProgramUnderTest::WaitForExit(Duration timeout) {
    if (!process_)
        return false;
    return WaitForSingleObject(process_.Get(), static_cast<DWORD>(timeout.count())) ==
           WAIT_OBJECT_0;
}

std::optional<DWORD> ProgramUnderTest::ExitCode() const {
    // Gives nothing while running, since GetExitCodeProcess would report STILL_ACTIVE rather than
    // a real code.
    if (!process_ || IsRunning())
        return std::nullopt;
    DWORD code = 0;
    if (!GetExitCodeProcess(process_.Get(), &code))
        return std::nullopt;
    return code;
}

bool ProgramUnderTest::Terminate() {
    if (!process_)
        return false;
    if (IsRunning())
        TerminateProcess(process_.Get(), kTerminatedExitCode);
    // True when the process has ended within kTerminateTimeout, including one that had already
    // exited before the call.
    return WaitForExit(kTerminateTimeout);
}

}  // namespace zvp::harness
