// The system dialogs the program opens (Save As, Print, page setup, folder
// browser) belong to the program's process; a scenario finds them by title,
// fills them in and answers them from outside.
#pragma once

#include <windows.h>

#include <string>

#include "tools/harness/wait.h"

namespace zvp::harness {

// Wine's titles of the common dialogs.
inline const std::wstring kSaveDialogTitle = L"Save As";
inline const std::wstring kPrintDialogTitle = L"Print";
inline const std::wstring kPageSetupDialogTitle = L"Setup Page";

// A visible dialog ("#32770") of the process with exactly this title.
HWND WaitForDialog(DWORD processId, const std::wstring& title, Duration timeout = kDefaultTimeout);

// Sets a control's text the way typing would leave it (the text crosses the
// process boundary with the message).
bool SetControlText(HWND dialog, int id, const std::wstring& text,
                    Duration timeout = kDefaultTimeout);

// Presses one of the dialog's buttons (IDOK, IDCANCEL, ...) and waits for the
// dialog to close.
bool AnswerDialog(HWND dialog, int buttonId, Duration timeout = kDefaultTimeout);

// Types a full path into a save dialog's file name and presses Save.
bool AnswerSaveDialog(HWND dialog, const std::wstring& path, Duration timeout = kDefaultTimeout);

}  // namespace zvp::harness
