#include "app/still_operations.h"

#include "app/camera_link.h"
#include "app/frame_reader.h"
#include "app/live_control.h"
#include "app/live_pipeline.h"
#include "app/live_services.h"
#include "app/main_window.h"
#include "app/picture_orientation.h"
#include "device/panel_services.h"
#include "imaging/dip_convert.h"
#include "imaging/frame_convert.h"
#include "imaging/pen_raster.h"
#include "imaging/picture_header.h"
#include "imaging/still_saving.h"
#include "ui/program_messages.h"
#include "ui/window_thread.h"

namespace {

constexpr uint32_t kPicturePipe = 1;
constexpr uint32_t kFullFrameBytes = 2621440;
constexpr uint32_t kHalfTransferBytes = kFullFrameBytes / 2;
constexpr uint32_t kFullResolutionCommand = 0x31u << 16;
constexpr uint32_t kCommandFailed = 0xFFFFFFFFu;

constexpr zvp::ui::CodedMessage kStreamOpenFailed{L"Error (AHL00001)", kUsbProblemText,
                                                  zvp::ui::MessageIcon::Exclamation};

// The size the still is drawn at in each view, and the reduction of the
// full frame that is drawn there.
struct DrawnSize {
    uint32_t width;
    uint32_t height;
    int factor;  // 1: the still itself is drawn
};
DrawnSize DrawnSizeOf(uint8_t viewMode) {
    switch (viewMode) {
        case kViewHalf:
            return {640, 512, 2};
        case kViewQuarter:
            return {320, 256, 4};
        default:
            return {1280, 1024, 1};
    }
}

// Owns a frame buffer of the movable heap for one capture.
class FrameBuffer {
public:
    explicit FrameBuffer(SIZE_T bytes) : bits_(AllocateLockedBuffer(bytes, nullptr)) {}
    ~FrameBuffer() { FreeLockedBuffer(bits_); }
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;
    BYTE* get() const { return bits_; }

private:
    BYTE* bits_;
};

void FailStream(ViewerApp& app, LiveServices& services, uint32_t code) {
    app.streamError = code;
    services.DisableAllControls();
    services.ReportStreamError();
}

// Reads the two halves of a full frame. A failed first half is recovered
// once and the capture goes on whatever that gives: the second half's
// recovery reads the whole frame again.
bool ReadFullFrame(LiveServices& services, BYTE* frame) {
    int result = services.ReadPipe(kPicturePipe, frame, kHalfTransferBytes);
    if (result != 0) {
        RecoverFrameRead(services, kFullResolutionCommand, frame, kHalfTransferBytes, 1, result);
    }
    result = services.ReadPipe(kPicturePipe, frame + kHalfTransferBytes, kHalfTransferBytes);
    return result == 0 ||
           RecoverFrameRead(services, kFullResolutionCommand, frame, kHalfTransferBytes, 2, result);
}

// Converts `frame` into a new picture of `width` held by `*memory`/`*bits`
// and runs the filter pass when the mode needs it; 0 when done, else the
// stream error.
uint32_t ConvertInto(ViewerApp& app, LiveServices& services, const BYTE* frame, size_t frameBytes,
                     uint32_t width, BITMAPINFO& info, HGLOBAL* memory, BYTE** bits,
                     bool& filtered) {
    zvp::PictureHeader header{};
    if (!HeaderForSize(width, header)) {
        return kStreamAllocFailed;
    }
    *bits = AllocateLockedBuffer(header.biSizeImage, memory);
    if (*bits == nullptr) {
        *memory = nullptr;
        return kStreamAllocFailed;
    }
    info = PictureInfoOf(header);
    const uint8_t mode = app.dipMode;
    filtered = zvp::ConvertWholeFrame(*bits, frame, frameBytes, app.histogram, app.dipThreshold,
                                      mode, PictureOrientation(app)) == 1;
    if (filtered && services.ApplyToolkitFilter(*bits, header, mode) == 0) {
        return kStreamFilterFailed;
    }
    return 0;
}

uint32_t MakeReducedCopy(ViewerApp& app, LiveServices& services, const BYTE* frame,
                         const DrawnSize& size) {
    const size_t reducedBytes = kFullFrameBytes / (size.factor * size.factor);
    FrameBuffer reduced(reducedBytes);
    if (reduced.get() == nullptr ||
        !zvp::ReduceFrame(frame, kFullFrameBytes, reduced.get(), size.factor)) {
        return kStreamAllocFailed;
    }
    bool filtered = false;
    const uint32_t error =
        ConvertInto(app, services, reduced.get(), reducedBytes, size.width, app.previewInfo,
                    &app.previewMemory, &app.previewBits, filtered);
    if (error == kStreamAllocFailed) {
        FreeLockedBuffer(app.previewBits);
        app.previewBits = nullptr;
        app.previewMemory = nullptr;
    }
    return error;
}

}  // namespace

bool CaptureFullStill(ViewerApp& app, LiveServices& services) {
    if (!services.OpenStream()) {
        // A fatal report of its own: any report after it stays silent, and
        // live is not started again.
        app.errorReportArmed = 0;
        services.DisableAllControls();
        services.ShowMessage(kStreamOpenFailed);
        if (app.mainWindow != nullptr) {
            ::EndDialog(app.mainWindow, 0);
        }
        return false;
    }
    const DrawnSize size = DrawnSizeOf(app.viewMode);
    app.stillWidth = size.width;
    app.stillHeight = size.height;

    FrameBuffer frame(kFullFrameBytes);
    if (frame.get() == nullptr) {
        FailStream(app, services, kStreamAllocFailed);
        return false;
    }
    if (services.SendCommand(kFullResolutionCommand) == kCommandFailed) {
        app.controlError = kControlRequestFailed;
        services.DisableAllControls();
        services.ReportControlError();
        return false;
    }
    if (!ReadFullFrame(services, frame.get())) {
        FailStream(app, services, kStreamReadFailedUsb2);
        return false;
    }

    // The still and any reduced copy of an earlier capture make way.
    ReleaseStill(app);
    bool filtered = false;
    uint32_t error = ConvertInto(app, services, frame.get(), kFullFrameBytes, 1280, app.stillInfo,
                                 &app.stillMemory, &app.stillBits, filtered);
    if (error == 0 && size.factor != 1) {
        error = MakeReducedCopy(app, services, frame.get(), size);
    }
    if (error != 0) {
        FailStream(app, services, error);
        return false;
    }
    // Converted on this thread, the one the toggles run on: the flags held.
    RecordStillOrientation(app, PictureOrientation(app));
    RepaintStill(app, services);
    return true;
}

void RepaintStill(ViewerApp& app, LiveServices& services) {
    const int width = static_cast<int>(app.stillWidth);
    const int height = static_cast<int>(app.stillHeight);
    if (!app.highSpeed) {
        if (app.stillBits != nullptr) {
            services.DrawUsb1(app.stillInfo, app.stillBits, width, height, false);
        }
        return;
    }
    const uint8_t view = app.viewMode;
    const bool reduced = (view == kViewHalf || view == kViewQuarter) && app.fullInEffect &&
                         app.previewBits != nullptr;
    if (reduced) {
        services.DrawUsb2(app.previewInfo, app.previewBits, width, height, false);
    } else if (app.stillBits != nullptr) {
        services.DrawUsb2(app.stillInfo, app.stillBits, width, height, false);
    }
}

void QuickSave(ViewerApp& app, const std::function<bool()>& toggleLive, const StillSaver& save,
               const StillKeeper& keepStill) {
    if (app.saveBusy || app.printBusy || app.stillShown || app.quickSaveBusy || !app.highSpeed) {
        return;
    }
    app.quickSaveBusy = 1;
    if (!toggleLive()) {
        app.quickSaveBusy = 0;
        return;
    }
    const int saved = save(app);
    app.quickSaveBusy = 0;
    if (saved != 1) {
        // Restarting live would throw away the picture the user meant to keep.
        if (keepStill) {
            keepStill(app);
        }
        return;
    }
    toggleLive();
}

void QuickSave(ViewerApp& app, LiveServices& live) {
    QuickSave(
        app, [&app, &live] { return ToggleLive(app, live); },
        [](ViewerApp& viewer) {
            // The file has the drawing; the still stays without it.
            const zvp::DrawnPicture still(viewer.stillInfo.bmiHeader.biWidth,
                                          viewer.stillInfo.bmiHeader.biHeight, viewer.stillBits,
                                          viewer.penDrawing.Snapshot());
            return zvp::SaveStill(viewer.mainWindow, viewer.stillInfo, still.bits(), 1);
        },
        [](ViewerApp& viewer) {
            // As after "Cap": the still is repainted and the panels give
            // "Cap", "Save" and "Print".
            if (viewer.mainWindow != nullptr) {
                zvp::ui::StartWindowTimer(viewer.mainWindow, zvp::ui::kMainStillTimer,
                                          zvp::ui::kMainStillTimerPeriodMs);
            }
            PostCaptureButtonsBack(viewer);
        });
}
