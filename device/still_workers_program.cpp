// The print worker on the program's process-wide page printer, apart from the
// workers themselves so that they can be tested without the whole program.
#include "app/process_objects.h"
#include "device/still_workers.h"

void StartPrintWorker(ViewerApp& app) {
    StartPrintWorker(app, ThePagePrinter());
}
