#include "device/still_workers.h"

#include "device/panel_services.h"
#include "imaging/page_printer.h"
#include "imaging/still_saving.h"
#include "resources/resource_ids.h"

namespace {

// The page setup keeps its choices from one print to the next.
zvp::PagePrinter& ThePrinter() {
    static zvp::PagePrinter printer;
    return printer;
}

DWORD WINAPI SaveWorker(void* parameter) {
    ViewerApp& app = *static_cast<ViewerApp*>(parameter);
    zvp::SaveStill(app.mainWindow, app.stillInfo, app.stillBits, 0, zvp::StillSaveOptions{});
    PostCaptureButtonsBack(app);
    app.saveBusy = 0;
    return 0;
}

DWORD WINAPI PrintWorker(void* parameter) {
    ViewerApp& app = *static_cast<ViewerApp*>(parameter);
    ThePrinter().PrintStill(app.mainWindow, app.stillInfo, app.stillBits, IDD_PAGE_SETUP);
    PostCaptureButtonsBack(app);
    app.printBusy = 0;
    return 0;
}

void Start(ViewerApp& app, Flag& busy, LPTHREAD_START_ROUTINE worker) {
    busy = 1;
    HANDLE thread = ::CreateThread(nullptr, 0, worker, &app, 0, nullptr);
    if (thread == nullptr) {
        // Without its worker the still stays as it is: the buttons come back.
        busy = 0;
        PostCaptureButtonsBack(app);
        return;
    }
    ::CloseHandle(thread);
}

}  // namespace

void StartSaveWorker(ViewerApp& app) {
    Start(app, app.saveBusy, SaveWorker);
}

void StartPrintWorker(ViewerApp& app) {
    Start(app, app.printBusy, PrintWorker);
}
