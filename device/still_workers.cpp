#include "device/still_workers.h"

#include <algorithm>
#include <memory>

#include "device/panel_services.h"
#include "imaging/pen_raster.h"
#include "imaging/still_saving.h"
#include "resources/resource_ids.h"

namespace {

struct PrintRequest {
    ViewerApp& app;
    zvp::PagePrinter& printer;
};

// The still as it is kept and printed: with the pen's drawing burned into a
// copy, the still itself left as it is.
zvp::DrawnPicture StillAsDrawn(const ViewerApp& app) {
    return zvp::DrawnPicture(app.stillInfo.bmiHeader.biWidth, app.stillInfo.bmiHeader.biHeight,
                             app.stillBits, app.penDrawing.Snapshot());
}

DWORD WINAPI SaveWorker(void* parameter) {
    ViewerApp& app = *static_cast<ViewerApp*>(parameter);
    const zvp::DrawnPicture still = StillAsDrawn(app);
    zvp::SaveStill(app.mainWindow, app.stillInfo, still.bits(), 0, zvp::StillSaveOptions{});
    PostCaptureButtonsBack(app);
    app.saveBusy = 0;
    return 0;
}

DWORD WINAPI PrintWorker(void* parameter) {
    // The request belongs to this thread from here on.
    const std::unique_ptr<PrintRequest> request(static_cast<PrintRequest*>(parameter));
    ViewerApp& app = request->app;
    const zvp::DrawnPicture still = StillAsDrawn(app);
    request->printer.PrintStill(app.mainWindow, app.stillInfo, still.bits(), IDD_PAGE_SETUP);
    PostCaptureButtonsBack(app);
    app.printBusy = 0;
    return 0;
}

// Starts `worker` with `parameter`; false (and busy clear, buttons back) if
// the thread could not be made.
bool Start(ViewerApp& app, Flag& busy, LPTHREAD_START_ROUTINE worker, void* parameter) {
    busy = 1;
    HANDLE thread = ::CreateThread(nullptr, 0, worker, parameter, 0, nullptr);
    if (thread == nullptr) {
        // Without its worker the still stays as it is: the buttons come back.
        busy = 0;
        PostCaptureButtonsBack(app);
        return false;
    }
    ::CloseHandle(thread);
    return true;
}

}  // namespace

bool AwaitStillWorkers(const ViewerApp& app, DWORD timeoutMs) {
    // The busy flags are plain flags, polled in short slices.
    constexpr DWORD kPollMs = 10;
    const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
    while (app.saveBusy || app.printBusy) {
        const ULONGLONG now = ::GetTickCount64();
        if (now >= deadline) {
            return false;
        }
        const DWORD slice = static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, kPollMs));
        if (::MsgWaitForMultipleObjects(0, nullptr, FALSE, slice, QS_SENDMESSAGE) ==
            WAIT_OBJECT_0) {
            MSG message;
            ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
    }
    return true;
}

void StartSaveWorker(ViewerApp& app) {
    Start(app, app.saveBusy, SaveWorker, &app);
}

void StartPrintWorker(ViewerApp& app, zvp::PagePrinter& printer) {
    auto request = std::make_unique<PrintRequest>(PrintRequest{app, printer});
    if (Start(app, app.printBusy, PrintWorker, request.get())) {
        request.release();  // the worker frees it
    }
}
