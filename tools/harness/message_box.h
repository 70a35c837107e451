// The program's failures are message boxes with coded captions: finding one,
// reading its text and answering it.
#pragma once

#include <windows.h>

#include <ostream>
#include <string>

#include "tools/harness/wait.h"

namespace zvp::harness {

// A visible message box of the process whose caption is exactly `caption`.
HWND WaitForMessageBox(DWORD processId, const std::wstring& caption,
                       Duration timeout = kDefaultTimeout);
// Any visible message box of the process, whatever its caption; nullptr if
// none. Scenarios use it to show that no failure was reported.
HWND FindAnyMessageBox(DWORD processId);

// The message text, line breaks and blanks as the program gave them.
std::wstring MessageBoxText(HWND box);

// The system icon a message box shows.
enum class MessageBoxIcon { None, Exclamation, Stop, Information, Question, Unrecognised };
// Lets test failures name the icon.
void PrintTo(MessageBoxIcon icon, std::ostream* out);

// Tells the icon by comparing what the screen shows of the box's icon control
// with each system icon drawn the same size on the box's background, so it
// needs the box in front on the test run's own display (a virtual desktop's
// screen is not captured).
MessageBoxIcon MessageBoxIconOf(HWND box);

// Answers the box with one of its buttons (IDOK, IDCANCEL, IDYES, ...) and
// waits for it to close; false if it has no such button or stays open.
bool AnswerMessageBox(HWND box, int buttonId = IDOK, Duration timeout = kDefaultTimeout);

}  // namespace zvp::harness
