// The Save As and print workers that the panels' Save and Print buttons start.
// Each runs on a thread of its own at normal priority with the still as it
// is: live cannot restart meanwhile, because the panels keep their Cap
// buttons off until the worker gives them back, and the busy flag keeps Esc
// and Quick Save away.
#pragma once

#include "app/viewer_app.h"
#include "imaging/page_printer.h"

// Sets saveBusy and saves the still through the save dialog (owned by the
// main window); afterwards gives the panels' capture buttons back and clears
// saveBusy.
void StartSaveWorker(ViewerApp& app);
// The same with printBusy and the page setup and print dialogs of `printer`,
// which keeps the page setup choices from one print to the next.
void StartPrintWorker(ViewerApp& app, zvp::PagePrinter& printer);

// Waits at most `timeoutMs` for the Save As and print workers to finish with
// the still; true when neither is busy any more. Meanwhile the messages that
// other threads send to this thread's windows are served: the workers'
// dialogs are owned by the main window and tell it when they open and close.
bool AwaitStillWorkers(const ViewerApp& app, DWORD timeoutMs);
