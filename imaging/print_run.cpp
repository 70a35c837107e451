/*
 * Prints one still: the device's page measures and the job give the picture's place, the picture
 * is copied into global memory with a rebuilt header, and that copy is drawn on one page per copy.
 * Every failure shows its own coded message and returns false. DocumentGuard exists only once the
 * document has started, so it abandons a started document on each early return. A failed EndPage,
 * or the end of the run, ends the document through End instead.
 */
#include "imaging/print_run.h"

#include <cstring>

#include "imaging/page_geometry.h"
#include "ui/message_box.h"

namespace zvp {

namespace {

using ui::MessageIcon;

// One code per failure point, APT00001 to APT00006, in the order the run can reach them.
constexpr ui::CodedMessage kCannotProceed{L"Error (APT00001)", L"출력을 진행할 수 없습니다. ",
                                          MessageIcon::Stop};
constexpr ui::CodedMessage kBitmapFailed{L"Error (APT00002)", L"비트맵 핸들 생성 실패 ",
                                         MessageIcon::Stop};
constexpr ui::CodedMessage kConversionFailed{L"Error (APT00003)", L"비트맵 변환 실패 ",
                                             MessageIcon::Stop};
constexpr ui::CodedMessage kCannotStart{L"Error (APT00004)", L"출력을 시작할 수 없습니다. ",
                                        MessageIcon::Stop};
constexpr ui::CodedMessage kImageFailed{L"Error (APT00005)", L"이미지 출력에 실패하였습니다. ",
                                        MessageIcon::Stop};
constexpr ui::CodedMessage kCannotFinish{L"Error (APT00006)", L"출력을 종료할 수 없습니다. ",
                                         MessageIcon::Stop};

// A copy of the picture made for the printer, in movable global memory.
class PrintBitmap {
public:
    PrintBitmap() = default;
    PrintBitmap(const PrintBitmap&) = delete;
    PrintBitmap& operator=(const PrintBitmap&) = delete;
    ~PrintBitmap() {
        if (memory_ != nullptr) {
            if (bits_ != nullptr) {
                ::GlobalUnlock(memory_);
            }
            ::GlobalFree(memory_);
        }
    }

    // False for a picture of no size or one too large to hold.
    bool Allocate(LONG width, LONG height) {
        // The stride rounds each row of 3-byte pixels up to four bytes: width 641 gives 1923 + 3 =
        // 1926, / 4 = 481, × 4 = 1924. A Full picture (3840 × 1024 = 3,932,160 bytes) is far under
        // the 64 MiB limit, which is checked in 64 bits before anything is allocated.
        constexpr int64_t kLargest = 64LL * 1024 * 1024;
        const int64_t stride = (static_cast<int64_t>(width) * 3 + 3) / 4 * 4;
        // A negative height, meaning a top-row-first picture, is refused here just like a zero
        // height.
        if (width <= 0 || height <= 0 || stride * height > kLargest) {
            return false;
        }
        info_ = RebuiltHeader(width, height);
        // Movable memory must be locked to get a pointer. bits_ is set only by a successful lock,
        // and the destructor relies on it to decide whether to unlock.
        memory_ = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, info_.bmiHeader.biSizeImage);
        bits_ = memory_ != nullptr ? static_cast<BYTE*>(::GlobalLock(memory_)) : nullptr;
        return bits_ != nullptr;
    }

    bool Fill(const BYTE* pixels) {
        if (pixels == nullptr) {
            return false;
        }
        // Copies biSizeImage bytes, so the source must hold the same padded rows as the rebuilt
        // header. It is called only after Allocate succeeded.
        std::memcpy(bits_, pixels, info_.bmiHeader.biSizeImage);
        return true;
    }

    const BITMAPINFO& info() const { return info_; }
    const BYTE* bits() const { return bits_; }

private:
    HGLOBAL memory_ = nullptr;
    BYTE* bits_ = nullptr;
    BITMAPINFO info_ = {};
};

// Ends a started document: abandoned unless the run ended it itself.
class DocumentGuard {
public:
    explicit DocumentGuard(PrintDevice& device) : device_(device) {}
    DocumentGuard(const DocumentGuard&) = delete;
    DocumentGuard& operator=(const DocumentGuard&) = delete;
    ~DocumentGuard() {
        if (!ended_) {
            device_.AbortDocument();
        }
    }
    bool End() {
        // Set before EndDocument so that a failing end is not followed by an abort from the
        // destructor.
        ended_ = true;
        return device_.EndDocument();
    }

private:
    PrintDevice& device_;
    bool ended_ = false;
};

}  // namespace

BITMAPINFO RebuiltHeader(LONG width, LONG height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    // biSizeImage counts padded rows: width 641 and height 2 give 1924 × 2 = 3848 bytes.
    const int64_t stride = (static_cast<int64_t>(width) * 3 + 3) / 4 * 4;
    info.bmiHeader.biSizeImage = static_cast<DWORD>(stride * height);
    return info;
}

bool RunPrintJob(PrintDevice& device, const PrintJob& job, const BITMAPINFO& info,
                 const BYTE* bits) {
    const PrintPageInput page{.pageWidth = device.PageWidth(),
                              .pageHeight = device.PageHeight(),
                              .paperWidth = job.paperWidth,
                              .paperHeight = job.paperHeight,
                              .marginLeft = job.margins.left,
                              .marginTop = job.margins.top,
                              .marginRight = job.margins.right,
                              .marginBottom = job.margins.bottom,
                              .printWidthMm = job.printWidthMm,
                              .printHeightMm = job.printHeightMm,
                              .position = job.position,
                              .offsetX = device.OffsetX(),
                              .offsetY = device.OffsetY()};
    PrintPlacement place{};
    // Neither of these failures needs an abort, so this check comes before the guard exists.
    if (!ComputePrintPlacement(page, place) || !device.StartDocument(kPrintDocumentName)) {
        ui::ShowCodedMessage(nullptr, kCannotProceed);
        return false;
    }
    DocumentGuard document(device);

    PrintBitmap bitmap;
    if (!bitmap.Allocate(info.bmiHeader.biWidth, info.bmiHeader.biHeight)) {
        ui::ShowCodedMessage(nullptr, kBitmapFailed);
        return false;
    }
    if (!bitmap.Fill(bits)) {
        ui::ShowCodedMessage(nullptr, kConversionFailed);
        return false;
    }
    // A copies count of zero or less draws no page, and the empty document is still ended.
    for (int copy = 0; copy < job.copies; ++copy) {
        if (!device.StartPage()) {
            ui::ShowCodedMessage(nullptr, kCannotStart);
            return false;
        }
        if (!device.DrawPicture(place.x, place.y, place.width, place.height, bitmap.info(),
                                bitmap.bits())) {
            ui::ShowCodedMessage(nullptr, kImageFailed);
            return false;
        }
        if (!device.EndPage()) {
            // The pages before this one are complete: the document is ended
            // rather than abandoned, so they still print.
            ui::ShowCodedMessage(nullptr, kCannotFinish);
            document.End();
            return false;
        }
    }
    // Once every page is drawn, the run's result is EndDocument's.
    return document.End();
}

}  // namespace zvp
