/*
 * Starts a program as a child process with a rebuilt environment and holds its process handle
 * until the object goes. BuildEnvironmentBlock copies the caller's environment, drops the camera
 * and thread-check variables, then adds the chosen values and the scenario's own variables, each
 * replacing any entry of the same name whatever its case. Start either creates the process
 * directly or starts Wine's explorer with a desktop switch, then finds the program among that
 * explorer's children by file name. Terminate, also run by the destructor, ends the program and
 * then its desktop process.
 */
#include "tools/harness/program_under_test.h"

#include <tlhelp32.h>

#include <cwctype>

#include "tools/harness/windows.h"

namespace zvp::harness {

namespace {

constexpr UINT kTerminatedExitCode = 0xDEAD;
constexpr Duration kTerminateTimeout{5000};
constexpr wchar_t kVirtualCameraVariable[] = L"ZVP_VIRTUAL_CAMERA";
// The program under test checks that each window is changed only by the
// thread that owns it, and ends at once when one is not.
constexpr wchar_t kWindowThreadCheckVariable[] = L"ZVP_CHECK_WINDOW_THREADS";
// The desktop process starts the program a moment after it starts itself.
constexpr Duration kDesktopStartTimeout{10000};

// Variable names compare without regard to case on Windows.
bool SameName(const std::wstring& entry, const std::wstring& name) {
    // The entry must have '=' right after the name, so "Path=x" matches "PATH", while "PATHEXT=y"
    // does not (its fifth character is 'E'), nor does a bare "PATH".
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
    // The block holds NUL-ended strings and ends with an empty one; each step moves past the
    // string just copied and its NUL, so the loop stops on that final empty string.
    for (const wchar_t* entry = block; *entry != L'\0'; entry += entries.back().size() + 1) {
        entries.emplace_back(entry);
    }
    FreeEnvironmentStringsW(block);
    return entries;
}

void Remove(std::vector<std::wstring>& entries, const std::wstring& name) {
    // Every matching entry goes, so names repeated with different cases all disappear.
    std::erase_if(entries, [&](const std::wstring& entry) { return SameName(entry, name); });
}

// The process running `fileName` that `parent` started, if there is one yet.
DWORD ChildOf(DWORD parent, const std::wstring& fileName) {
    // One snapshot of all processes; 0 when it cannot be taken or nothing matches, which Start's
    // polling reads as "not started yet".
    UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (snapshot.Get() == INVALID_HANDLE_VALUE)
        return 0;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more;
         more = Process32NextW(snapshot.Get(), &entry)) {
        // szExeFile holds the bare file name, compared without regard to case.
        if (entry.th32ParentProcessID == parent && _wcsicmp(entry.szExeFile, fileName.c_str()) == 0)
            return entry.th32ProcessID;
    }
    return 0;
}

bool EndProcess(HANDLE process, Duration timeout) {
    // Only a process still running is terminated, so one that ended by itself keeps its own exit
    // code; either way the handle is waited on for up to `timeout`.
    if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT)
        TerminateProcess(process, kTerminatedExitCode);
    return WaitForSingleObject(process, static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0;
}

// Creates the process with the environment and folder of `options`; an empty
// handle on failure.
UniqueHandle Launch(const wchar_t* application, std::wstring commandLine,
                    const LaunchOptions& options, DWORD& processId) {
    std::wstring environment = BuildEnvironmentBlock(options);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    const wchar_t* folder =
        options.workingDirectory.empty() ? nullptr : options.workingDirectory.c_str();
    // CreateProcessW may write into the command line: it is this function's copy.
    if (!CreateProcessW(application, commandLine.data(), nullptr, nullptr, FALSE,
                        CREATE_UNICODE_ENVIRONMENT, environment.data(), folder, &startup, &info)) {
        // On failure processId is left as the caller set it.
        return {};
    }
    // Only the process handle is kept; the thread handle would otherwise leak.
    CloseHandle(info.hThread);
    processId = info.dwProcessId;
    return UniqueHandle(info.hProcess);
}

}  // namespace

std::wstring WindowsPathFromBuildPath(const char* buildPath) {
    std::wstring path;
    for (const char* c = buildPath; *c != '\0'; ++c) {
        // Each byte becomes one character, with every '/' turned into '\'; a path starting with a
        // letter and colon gets no prefix.
        path.push_back(*c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(*c)));
    }
    if (!path.empty() && path.front() == L'\\')
        path.insert(0, L"Z:");
    return path;
}

std::wstring BuildEnvironmentBlock(const LaunchOptions& options) {
    std::vector<std::wstring> entries = CurrentEnvironment();
    // Removing before adding leaves the child exactly one entry of each variable, whatever case
    // the parent used.
    Remove(entries, kVirtualCameraVariable);
    if (options.virtualCamera) {
        entries.push_back(std::wstring(kVirtualCameraVariable) + L"=" + *options.virtualCamera);
    }
    Remove(entries, kWindowThreadCheckVariable);
    entries.push_back(std::wstring(kWindowThreadCheckVariable) + L"=1");
    // Pairs are applied in order, so a later pair replaces an earlier one of the same name, and a
    // pair may replace the camera or thread-check value set above.
    for (const auto& [name, value] : options.environment) {
        Remove(entries, name);
        entries.push_back(name + L"=" + value);
    }
    std::wstring block;
    for (const std::wstring& entry : entries) {
        block += entry;
        block.push_back(L'\0');
    }
    // The thread-check entry is always present, so the block always ends in a double NUL.
    block.push_back(L'\0');
    return block;
}

ProgramUnderTest::~ProgramUnderTest() {
    Terminate();
}

bool ProgramUnderTest::Start(const std::wstring& executable, const LaunchOptions& options) {
    // The handles are kept after the program ends, so a second Start on one object always fails.
    if (process_ || desktopProcess_)
        return false;
    // Quoting keeps a path with spaces as one argument.
    std::wstring commandLine = L"\"" + executable + L"\"";
    if (!options.arguments.empty())
        commandLine += L" " + options.arguments;
    if (!options.desktop) {
        DWORD processId = 0;
        process_ = Launch(executable.c_str(), commandLine, options, processId);
        processId_ = process_ ? processId : 0;
        return static_cast<bool>(process_);
    }

    // Wine's explorer makes the desktop and starts the program on it.
    const VirtualDesktop& desktop = *options.desktop;
    DWORD desktopProcessId = 0;
    // For name "t", 800 by 600, the command is: explorer.exe /desktop=t,800x600 "path" followed by
    // the arguments; with no application name, explorer.exe is found by the usual search.
    desktopProcess_ =
        Launch(nullptr,
               L"explorer.exe /desktop=" + desktop.name + L"," + std::to_wstring(desktop.width) +
                   L"x" + std::to_wstring(desktop.height) + L" " + commandLine,
               options, desktopProcessId);
    if (!desktopProcess_)
        return false;
    DWORD program = 0;
    // When the path has no separator, npos + 1 wraps to 0 and the whole string is the file name.
    const std::wstring fileName = executable.substr(executable.find_last_of(L"\\/") + 1);
    WaitFor([&] { return (program = ChildOf(desktopProcessId, fileName)) != 0; },
            kDesktopStartTimeout);
    if (program != 0) {
        // Only the rights this class uses: waiting, reading the exit code and terminating.
        process_ = UniqueHandle(OpenProcess(
            SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE, program));
    }
    if (!process_) {
        // The explorer is ended and its handle dropped, so a failed start leaves no desktop
        // running.
        EndProcess(desktopProcess_.Get(), kTerminateTimeout);
        desktopProcess_.Reset();
        return false;
    }
    processId_ = program;
    return true;
}

bool ProgramUnderTest::IsRunning() const {
    return process_ && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT;
}

bool ProgramUnderTest::WaitUntilSettled(Duration timeout) const {
    if (!process_)
        return false;
    // Windows signals input idle at the dialog loop's first wait; Wine may
    // signal it earlier, so the windows are also waited for until painted.
    return WaitForInputIdle(process_.Get(), static_cast<DWORD>(timeout.count())) == 0 &&
           WaitUntilPainted(processId_, timeout);
}

bool ProgramUnderTest::WaitForExit(Duration timeout) {
    if (!process_)
        return false;
    return WaitForSingleObject(process_.Get(), static_cast<DWORD>(timeout.count())) ==
           WAIT_OBJECT_0;
}

std::optional<DWORD> ProgramUnderTest::ExitCode() const {
    // Checking for a running process first keeps the still-running code GetExitCodeProcess reports
    // from passing as an exit code.
    if (!process_ || IsRunning())
        return std::nullopt;
    DWORD code = 0;
    if (!GetExitCodeProcess(process_.Get(), &code))
        return std::nullopt;
    return code;
}

bool ProgramUnderTest::Terminate() {
    // The desktop is ended even when the program did not end; with nothing started the result is
    // false.
    bool ended = !process_ || EndProcess(process_.Get(), kTerminateTimeout);
    if (desktopProcess_)
        ended = EndProcess(desktopProcess_.Get(), kTerminateTimeout) && ended;
    return ended && (process_ || desktopProcess_);
}

}  // namespace zvp::harness
