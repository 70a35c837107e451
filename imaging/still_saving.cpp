#include "imaging/still_saving.h"

#include <commdlg.h>

#include <array>
#include <cstring>

#include "imaging/image_processor.h"

#include "ui/message_box.h"

namespace zvp {

namespace {

using ui::MessageIcon;

constexpr ui::CodedMessage kUnsupportedFormat{
    L"Error (AIG00003)", L"이미지 저장에 실패하였습니다.\nBMP와 JPEG형식의 포맷만 지원합니다.  ",
    MessageIcon::Stop};
constexpr ui::CodedMessage kWriteFailed{L"Error (AIG00004)", L"이미지 저장에 실패하였습니다. ",
                                        MessageIcon::Stop};

// JPEG first, and selected when the dialog opens.
constexpr wchar_t kSaveFilters[] = L"JPEG File(*.jpg)\0*.jpg\0BITMAP File(*.bmp)\0*.bmp\0";
// Explorer style, ask before overwriting an existing file.
constexpr DWORD kSaveDialogFlags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_OVERWRITEPROMPT;
static_assert(kSaveDialogFlags == 0x81002);

using PathBuffer = std::array<wchar_t, kStillPathCapacity>;

// Asks for the file; false when the user cancels or the dialog fails.
bool AskForFile(HWND owner, PathBuffer& path, PathBuffer& name) {
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = kSaveFilters;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrFileTitle = name.data();
    dialog.nMaxFileTitle = static_cast<DWORD>(name.size());
    dialog.lpstrDefExt = L"bmp";
    dialog.Flags = kSaveDialogFlags;
    return ::GetSaveFileNameW(&dialog) != FALSE;
}

int Write(HWND owner, const std::wstring& path, const BITMAPINFO& info, const BYTE* bits,
          int formatCode, const StillSaveOptions& options) {
    if (!options.write || options.write(path, info, bits, formatCode) != 1) {
        ui::ShowCodedMessage(owner, kWriteFailed);
        return 0;
    }
    return 1;
}

int QuickSave(HWND owner, const BITMAPINFO& info, const BYTE* bits,
              const StillSaveOptions& options) {
    // A folder that was never stored is the first-run one; one too long to
    // read, or to take the file name within the path buffer, is refused
    // rather than cut short into some other folder.
    std::wstring folder;
    switch (ReadQuickSaveFolder(options.settings, folder)) {
        case FolderRead::kRead:
            break;
        case FolderRead::kMissing:
            folder = DefaultSettings().quickCap;
            break;
        case FolderRead::kTooLong:
            ui::ShowCodedMessage(owner, kWriteFailed);
            return 0;
    }
    std::wstring path;
    if (!QuickSavePath(folder, options.now(), path)) {
        ui::ShowCodedMessage(owner, kWriteFailed);
        return 0;
    }
    // Usually fails because the folder is already there; a folder that truly
    // cannot be made shows up as the write's failure.
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return Write(owner, path, info, bits, kStillFormatJpeg, options);
}

int SaveAs(HWND owner, const BITMAPINFO& info, const BYTE* bits, const StillSaveOptions& options) {
    PathBuffer path{};
    PathBuffer name{};
    if (!AskForFile(owner, path, name)) {
        return 0;
    }
    const SaveFormat format = SaveFormatOfName(name.data());
    if (format == SaveFormat::kUnsupported) {
        ui::ShowCodedMessage(owner, kUnsupportedFormat);
        return 0;
    }
    const int code = format == SaveFormat::kBmp ? kStillFormatBmp : kStillFormatJpeg;
    return Write(owner, path.data(), info, bits, code, options);
}

}  // namespace

int WriteWithToolkit(const std::wstring& path, const BITMAPINFO& info, const BYTE* bits,
                     int formatCode) {
    static_assert(sizeof(PictureHeader) == sizeof(BITMAPINFOHEADER));
    PictureHeader header;
    std::memcpy(&header, &info.bmiHeader, sizeof(header));
    return ImageProcessor().WriteStillFile(std::filesystem::path(path), header, bits, formatCode);
}

LocalTimeStamp StillSaveOptions::LocalTimeNow() {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

int SaveStill(HWND owner, BITMAPINFO info, const BYTE* bits, int quick,
              const StillSaveOptions& options) {
    return quick ? QuickSave(owner, info, bits, options) : SaveAs(owner, info, bits, options);
}

}  // namespace zvp
