// Shows the viewer's coded message boxes.
//
// All user-visible failures go through ShowCodedMessage, so that their
// captions, texts, owners and icons are given in one place per window and
// so that tests can capture them instead of facing a modal box.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ui/coded_message.h"
#include "ui/program_messages.h"

namespace zvp::ui {

// Shows `message` owned by `owner` (may be null) with an OK button; returns
// MessageBox's result. May be called from any thread.
int ShowCodedMessage(HWND owner, const CodedMessage& message);

// Asks the thread of `owner` to show `message` owned by `owner`, and returns
// at once: for threads that must not wait for the user (a painter of the
// live pipeline). `message` must outlive the window, as the constants of the
// windows do. False when the request could not be posted. The owner's window
// procedure passes kShowPostedMessage to ShowPostedMessage.
bool PostCodedMessage(HWND owner, const CodedMessage& message);
// Shows the message of a kShowPostedMessage (its lParam) owned by `owner`.
void ShowPostedMessage(HWND owner, LPARAM lParam);

// What a capture recorded of one message.
struct ShownMessage {
    HWND owner;
    std::wstring caption;
    std::wstring text;
    MessageIcon icon;
};

// While one of these lives, ShowCodedMessage records instead of showing and
// returns IDOK at once. For tests of windows that report failures.
class ScopedMessageCapture {
public:
    ScopedMessageCapture();
    ScopedMessageCapture(const ScopedMessageCapture&) = delete;
    ScopedMessageCapture& operator=(const ScopedMessageCapture&) = delete;
    ~ScopedMessageCapture();

    std::vector<ShownMessage> Messages() const;
    // The captions alone, in the order the boxes were shown.
    std::vector<std::wstring> Captions() const;
};

}  // namespace zvp::ui
