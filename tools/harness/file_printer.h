// A printer of the test's own under Wine: the Wine PostScript driver on a
// file port, so a print job lands as a PostScript file the test can read.
// Needs no print service; made default while it lives and removed after.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

namespace zvp {

// The printer's one paper size, A4 as its description gives it, in points
// (a 72nd of an inch): 209.9 x 297.0 mm.
inline constexpr double kTestPaperWidthPt = 595;
inline constexpr double kTestPaperHeightPt = 842;

// The part of the paper the printer can print on, in points from the paper's
// bottom left corner, as a printer description gives it.
struct PrintableArea {
    int left, bottom, right, top;
    friend bool operator==(const PrintableArea&, const PrintableArea&) = default;
};
inline constexpr PrintableArea kWholePaper{0, 0, 595, 842};

class FilePrinter {
public:
    explicit FilePrinter(std::wstring name = L"ZVP Test File Printer",
                         PrintableArea area = kWholePaper);
    ~FilePrinter();
    FilePrinter(const FilePrinter&) = delete;
    FilePrinter& operator=(const FilePrinter&) = delete;

    // False when the system refused to install it; the reason is in error().
    bool ready() const { return ready_; }
    const std::string& error() const { return error_; }
    const std::wstring& name() const { return name_; }
    // Where the print jobs are written (each job replaces the last).
    const std::filesystem::path& output() const { return output_; }
    // The whole PostScript text of the last job ("" when there is none).
    std::string Output() const;

private:
    bool Install();

    std::wstring name_;
    PrintableArea area_;
    bool ready_ = false;
    std::string error_;
    std::wstring previousDefault_;
    std::filesystem::path output_;
};

}  // namespace zvp
