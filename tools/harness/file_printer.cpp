/*
 * Installs a temporary printer under Wine that writes every job to a PostScript file. The
 * constructor picks a per-process output path, remembers the current default printer and calls
 * Install. Install writes a printer description carrying the requested printable area into the
 * driver folder, registers the output path as a port, adds a driver entry and a printer using
 * both, makes the printer default and opens a device context to check the driver accepts it. The
 * destructor removes the printer, restores the previous default, drops the port value and deletes
 * the output file, and Output reads back what the last job wrote.
 */
#include "tools/harness/file_printer.h"

#include <winspool.h>

#include <fstream>
#include <sstream>
#include <utility>

namespace zvp {

namespace {

// Driver entry used when the whole paper is printable.
constexpr wchar_t kDriverName[] = L"Wine PostScript Driver";
// Port names are values under this key; Install adds the output path as one.
constexpr wchar_t kPortsKey[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Ports";

// The smallest description of an A4 colour PostScript printer that the Wine
// PostScript driver accepts in place of a printer's own; its printable area
// follows.
constexpr char kPrinterDescription[] = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "ZVPTEST.PPD"
*Manufacturer: "ZVP"
*Product: "(ZVP Test Printer)"
*ModelName: "ZVP Test Printer"
*ShortNickName: "ZVP Test Printer"
*NickName: "ZVP Test Printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*TTRasterizer: Type42
*DefaultResolution: 300dpi
*OpenUI *PageSize/Page Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*DefaultImageableArea: A4
)PPD";

// Appends the ImageableArea line the description ends without: {18, 36, 577, 806} gives "18 36 577
// 806" after A4/A4, as left, bottom, right, top in points.
std::string DescriptionWith(const PrintableArea& area) {
    return kPrinterDescription + std::string("*ImageableArea A4/A4: \"") +
           std::to_string(area.left) + " " + std::to_string(area.bottom) + " " +
           std::to_string(area.right) + " " + std::to_string(area.top) + "\"\n";
}

// The driver reads the description named by its driver entry, so a printer
// with other borders needs a driver entry (and a file) of its own.
std::wstring AreaTag(const PrintableArea& area) {
    // {18, 36, 577, 806} becomes 18-36-577-806, which gives each area its own driver name and
    // description file name.
    return std::to_wstring(area.left) + L"-" + std::to_wstring(area.bottom) + L"-" +
           std::to_wstring(area.right) + L"-" + std::to_wstring(area.top);
}

void RemovePrinter(const std::wstring& name) {
    HANDLE printer = nullptr;
    PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
    // Opened with full access so the printer can be deleted; a printer that is not installed is
    // skipped without error.
    if (::OpenPrinterW(const_cast<LPWSTR>(name.c_str()), &printer, &access)) {
        ::DeletePrinter(printer);
        ::ClosePrinter(printer);
    }
}

}  // namespace

FilePrinter::FilePrinter(std::wstring name, PrintableArea area)
    : name_(std::move(name)), area_(area) {
    // Each printer of the process writes a file of its own.
    static int made = 0;
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    output_ =
        std::filesystem::path(temp) / (L"zvp-print-" + std::to_wstring(::GetCurrentProcessId()) +
                                       L"-" + std::to_wstring(++made) + L".ps");
    wchar_t current[256] = {};
    DWORD length = 256;
    // An empty previousDefault_ means there was none, and the destructor then leaves the default
    // alone.
    if (::GetDefaultPrinterW(current, &length)) {
        previousDefault_ = current;
    }
    // ready_ records only whether Install succeeded; on failure error_ holds the reason.
    ready_ = Install();
}

bool FilePrinter::Install() {
    // Clears a printer of the same name and any old output file, so the new printer starts without
    // a stale job.
    RemovePrinter(name_);
    std::error_code ignored;
    std::filesystem::remove(output_, ignored);

    wchar_t driverFolder[MAX_PATH] = {};
    DWORD needed = 0;
    // The buffer size is given in bytes, not characters.
    if (!::GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(driverFolder),
                                      sizeof(driverFolder), &needed)) {
        error_ = "no printer driver folder";
        return false;
    }
    // The whole paper uses the stock driver name and zvp-test.ppd; any other area gets its own
    // driver entry and file keyed by AreaTag.
    const bool wholePaper = area_ == kWholePaper;
    const std::wstring driverName =
        wholePaper ? std::wstring(kDriverName) : L"ZVP PostScript " + AreaTag(area_);
    const std::wstring descriptionName =
        wholePaper ? std::wstring(L"zvp-test.ppd") : L"zvp-test-" + AreaTag(area_) + L".ppd";
    const std::filesystem::path description =
        std::filesystem::path(driverFolder) / L"3" / descriptionName;
    std::filesystem::create_directories(description.parent_path(), ignored);
    // Rewritten on every install, so the file always carries this area's ImageableArea line.
    std::ofstream(description, std::ios::binary) << DescriptionWith(area_);
    // A driver registered earlier in this prefix may name the stock file.
    const std::filesystem::path stock = description.parent_path() / L"generic.ppd";
    if (!std::filesystem::exists(stock)) {
        std::ofstream(stock, std::ios::binary) << DescriptionWith(kWholePaper);
    }

    HKEY ports = nullptr;
    if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kPortsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                          &ports, nullptr) != ERROR_SUCCESS) {
        error_ = "cannot register the file port";
        return false;
    }
    // The port name is the output path itself; its registry value is an empty string, one wide
    // character holding only the terminator.
    const std::wstring port = output_.wstring();
    ::RegSetValueExW(ports, port.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(L""),
                     sizeof(wchar_t));
    ::RegCloseKey(ports);

    DRIVER_INFO_3W driver{};
    driver.cVersion = 3;
    driver.pName = const_cast<LPWSTR>(driverName.c_str());
    driver.pDriverPath = const_cast<LPWSTR>(L"wineps.drv");
    // The data file is given by bare name, the description file just written into the driver
    // folder.
    driver.pDataFile = const_cast<LPWSTR>(descriptionName.c_str());
    driver.pConfigFile = const_cast<LPWSTR>(L"wineps.drv");
    ::AddPrinterDriverW(nullptr, 3, reinterpret_cast<BYTE*>(&driver));  // may exist already

    PRINTER_INFO_2W info{};
    info.pPrinterName = const_cast<LPWSTR>(name_.c_str());
    info.pPortName = const_cast<LPWSTR>(port.c_str());
    info.pDriverName = const_cast<LPWSTR>(driverName.c_str());
    info.pPrintProcessor = const_cast<LPWSTR>(L"WinPrint");
    info.pDatatype = const_cast<LPWSTR>(L"RAW");
    info.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    // A local printer on the file port with the chosen driver; on failure the system error code
    // goes into error_.
    HANDLE printer = ::AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&info));
    if (printer == nullptr) {
        error_ = "AddPrinter failed with " + std::to_string(::GetLastError());
        return false;
    }
    ::ClosePrinter(printer);
    // Made default so printing to the default printer lands in output_; the destructor restores
    // previousDefault_.
    if (!::SetDefaultPrinterW(name_.c_str())) {
        error_ = "cannot make the test printer the default";
        return false;
    }
    // The printer counts as ready only if a device context for it opens; the probe is deleted at
    // once.
    HDC probe = ::CreateDCW(nullptr, name_.c_str(), nullptr, nullptr);
    if (probe == nullptr) {
        error_ = "the driver does not open the test printer";
        return false;
    }
    ::DeleteDC(probe);
    return true;
}

// Undoes the printer, default and port that Install set up; driver entries and description files
// stay in place for later installs.
FilePrinter::~FilePrinter() {
    RemovePrinter(name_);
    if (!previousDefault_.empty()) {
        ::SetDefaultPrinterW(previousDefault_.c_str());
    }
    HKEY ports = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kPortsKey, 0, KEY_ALL_ACCESS, &ports) ==
        ERROR_SUCCESS) {
        ::RegDeleteValueW(ports, output_.c_str());
        ::RegCloseKey(ports);
    }
    std::error_code ignored;
    std::filesystem::remove(output_, ignored);
}

// Reads the whole output file; when it does not exist the stream yields nothing and the text is
// "".
std::string FilePrinter::Output() const {
    std::ifstream file(output_, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace zvp
