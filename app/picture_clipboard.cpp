#include "app/picture_clipboard.h"

#include <windows.h>

#include <cstring>

#include "app/viewer_app.h"
#include "imaging/pen_raster.h"
#include "ui/message_box.h"

namespace {

// A clipboard viewer or manager (Wine's own among them) opens the clipboard
// for a moment after every change; another program's copy is let finish.
constexpr int kOpenAttempts = 5;
constexpr DWORD kOpenRetryMs = 20;

bool StillIsShown(const ViewerApp& app) {
    return app.stillShown && app.stillBits != nullptr;
}

bool OpenClipboardOf(HWND owner) {
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        if (attempt != 0) {
            ::Sleep(kOpenRetryMs);
        }
        if (::OpenClipboard(owner)) {
            return true;
        }
    }
    return false;
}

// Closes the clipboard on every way out once it is open.
class OpenedClipboard {
public:
    OpenedClipboard() = default;
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    ~OpenedClipboard() { ::CloseClipboard(); }
};

// Hands `dib` to the clipboard; false, with the clipboard left as it was
// or emptied, when any step fails.
bool PutDib(HWND owner, const std::vector<uint8_t>& dib) {
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, dib.size());
    if (memory == nullptr) {
        return false;
    }
    if (void* target = ::GlobalLock(memory)) {
        std::memcpy(target, dib.data(), dib.size());
        ::GlobalUnlock(memory);
    } else {
        ::GlobalFree(memory);
        return false;
    }
    if (!OpenClipboardOf(owner)) {
        ::GlobalFree(memory);
        return false;
    }
    const OpenedClipboard opened;
    if (!::EmptyClipboard() || ::SetClipboardData(CF_DIB, memory) == nullptr) {
        ::GlobalFree(memory);
        return false;
    }
    return true;  // the clipboard owns the memory now
}

zvp::SeenPicture CopyOfShownPicture(ViewerApp& app) {
    if (StillIsShown(app)) {
        const BITMAPINFOHEADER& header = app.stillInfo.bmiHeader;
        return zvp::CopyOfPicture(app.stillBits, static_cast<uint32_t>(header.biWidth),
                                  static_cast<uint32_t>(header.biHeight));
    }
    zvp::ui::CriticalSectionLock lock(app.frameLock);
    return zvp::CopyOfPicture(app.shownFrame, app.shownFrameWidth, app.shownFrameHeight);
}

}  // namespace

zvp::SeenPicture TakePictureAsSeen(ViewerApp& app) {
    zvp::SeenPicture seen = CopyOfShownPicture(app);
    // The pen's drawing is on the picture the user sees; it goes into the
    // copy, never into the still or the painters' picture.
    zvp::BurnStrokes(app.penDrawing.Snapshot(),
                     zvp::PictureCanvas(seen.bits.data(), seen.width, seen.height));
    return seen;
}

bool PictureToCopyExists(ViewerApp& app) {
    if (StillIsShown(app)) {
        return true;
    }
    zvp::ui::CriticalSectionLock lock(app.frameLock);
    return app.shownFrame != nullptr;
}

bool CopyPictureToClipboard(ViewerApp& app) {
    const std::vector<uint8_t> dib = zvp::ClipboardDibOf(TakePictureAsSeen(app));
    if (dib.empty()) {
        return false;
    }
    if (!PutDib(app.mainWindow, dib)) {
        zvp::ui::ShowCodedMessage(app.mainWindow, kCopyFailedMessage);
        return false;
    }
    return true;
}
