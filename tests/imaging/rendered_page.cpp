/*
 * Turns a PostScript job into pixels by running Ghostscript through a Unix shell started from
 * under Wine, then reading the PPM it writes into a RenderedPage. RenderPostScript maps each
 * Windows path to its Unix path, clears old outputs, starts sh, and polls for a status file,
 * because no exit can be awaited. ReadPpm runs only after a zero status. TurnedRight and BoxOf
 * then work on the finished page: one turns it, the other bounds the pixels a predicate accepts.
 */
#include "tests/imaging/rendered_page.h"

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <istream>

#include "tools/harness/wait.h"

namespace zvp {

namespace {

namespace fs = std::filesystem;

// A Unix path, since the shell that runs it sees the Unix file system rather than Wine's drives.
constexpr char kGhostscript[] = "/usr/bin/gs";
// Rendering a page takes Ghostscript well under a second; this only bounds a
// run that never ends.
constexpr harness::Duration kRenderTimeout{60000};

// The Unix path of a Windows path, through Wine's own call; empty when the
// program does not run under Wine.
std::string UnixPath(const fs::path& path) {
    using UnixFileName = char*(CDECL*)(const wchar_t*);
    // Looked up at run time rather than linked, so outside Wine the lookup just yields a null
    // pointer, which becomes the empty result.
    const auto convert = reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (convert == nullptr) {
        return {};
    }
    char* unix = convert(path.wstring().c_str());
    if (unix == nullptr) {
        return {};
    }
    std::string result = unix;
    ::HeapFree(::GetProcessHeap(), 0, unix);
    return result;
}

std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

// The next number of a PPM header, past blanks and "#" comment lines.
bool ReadHeaderNumber(std::istream& in, int& value) {
    // Loops because several comment lines may follow one another; std::ws also skips the line
    // break a comment leaves behind.
    while (in >> std::ws && in.peek() == '#') {
        std::string comment;
        std::getline(in, comment);
    }
    return static_cast<bool>(in >> value);
}

// Reads a binary PPM (P6, 8 bits) as Ghostscript writes it.
bool ReadPpm(const fs::path& file, RenderedPage& page) {
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int maximum = 0;
    if (!(in >> magic) || magic != "P6" || !ReadHeaderNumber(in, page.width) ||
        !ReadHeaderNumber(in, page.height) || !ReadHeaderNumber(in, maximum)) {
        return false;
    }
    in.get();  // the one blank before the samples
    // A maximum other than 255 would mean two bytes per sample, which the three-byte Rgb cannot
    // hold.
    if (maximum != 255 || page.width <= 0 || page.height <= 0) {
        return false;
    }
    page.pixels.resize(static_cast<size_t>(page.width) * page.height);
    // Reads straight into the Rgb vector, which relies on Rgb being exactly three bytes; a short
    // file leaves the stream failed and the result false.
    in.read(reinterpret_cast<char*>(page.pixels.data()),
            static_cast<std::streamsize>(page.pixels.size() * sizeof(Rgb)));
    return static_cast<bool>(in);
}

}  // namespace

RenderedPage RenderedPage::TurnedRight() const {
    RenderedPage turned;
    turned.width = height;
    turned.height = width;
    turned.pixels.resize(pixels.size());
    for (int y = 0; y < turned.height; ++y) {
        for (int x = 0; x < turned.width; ++x) {
            // Pixel (x, y) of the turned page comes from column y, row height - 1 - x of this one:
            // on a 3 by 2 page, turned (0, 0) is the old bottom-left pixel At(0, 1).
            turned.pixels[static_cast<size_t>(y) * turned.width + x] = At(y, height - 1 - x);
        }
    }
    return turned;
}

bool RenderPostScript(const fs::path& postscript, int dpi, RenderedPage& page, std::string& error) {
    const fs::path raster = fs::path(postscript).replace_extension(L".ppm");
    const fs::path status = fs::path(postscript).replace_extension(L".status");
    const fs::path partial = fs::path(postscript).replace_extension(L".status-part");
    std::error_code ignored;
    // Old outputs go first so that a status file from an earlier render cannot end the wait below
    // at once, and an old raster is never read.
    for (const fs::path& stale : {raster, status, partial}) {
        fs::remove(stale, ignored);
    }
    const std::string job = UnixPath(postscript);
    if (job.empty()) {
        error = "not under Wine: no Unix path for the job";
        return false;
    }
    // Wine starts a Unix program but gives no process handle to wait on, so
    // the shell leaves Ghostscript's exit status in a file it renames into
    // place when everything is written.
    const std::string script =
        std::string(kGhostscript) + " -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r" +
        std::to_string(dpi) + " " + Quoted("-sOutputFile=" + UnixPath(raster)) + " " + Quoted(job) +
        " >/dev/null 2>&1; echo $? >" + Quoted(UnixPath(partial)) + " && /bin/mv " +
        Quoted(UnixPath(partial)) + " " + Quoted(UnixPath(status));
    // The whole script reaches sh as one double-quoted argument, which is why the paths inside it
    // use single quotes.
    std::wstring command = L"Z:\\bin\\sh -c \"" + fs::path(script).wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                          nullptr, nullptr, &startup, &process)) {
        error = "cannot start the shell for Ghostscript (" + std::to_string(::GetLastError()) + ")";
        return false;
    }
    for (HANDLE handle : {process.hProcess, process.hThread}) {
        if (handle != nullptr) {
            ::CloseHandle(handle);
        }
    }
    if (!harness::WaitFor([&] { return fs::exists(status); }, kRenderTimeout)) {
        error = "Ghostscript did not finish";
        return false;
    }
    // An unreadable status leaves exitCode at -1 and fails like any nonzero code; 127 is the
    // shell's code for a command it cannot find.
    std::ifstream code(status);
    int exitCode = -1;
    code >> exitCode;
    if (exitCode != 0) {
        error = "Ghostscript failed with " + std::to_string(exitCode) +
                (exitCode == 127 ? " (is it installed?)" : "");
        return false;
    }
    if (!ReadPpm(raster, page)) {
        error = "unreadable raster from Ghostscript";
        return false;
    }
    // Cleanup happens only on success; after the rename the partial file no longer exists.
    for (const fs::path& done : {raster, status}) {
        fs::remove(done, ignored);
    }
    return true;
}

PixelBox BoxOf(const RenderedPage& page, const std::function<bool(const Rgb&)>& matches) {
    // Starting left and top at the far edges and right and bottom at zero lets the first match set
    // all four; a lone match at (4, 7) gives {4, 7, 5, 8}.
    PixelBox box{page.width, page.height, 0, 0};
    for (int y = 0; y < page.height; ++y) {
        for (int x = 0; x < page.width; ++x) {
            if (!matches(page.At(x, y))) {
                continue;
            }
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    // With no match the box stays inverted, so the all-zero box is returned instead.
    return box.empty() ? PixelBox{} : box;
}

}  // namespace zvp
