/*
 * Shows coded message boxes, at once or through a message posted to the owner's thread. While a
 * capture scope lives, a shared flag under one lock makes ShowCodedMessage record the message and
 * answer IDOK instead of showing a box.
 */
#include "ui/message_box.h"

#include <mutex>

namespace zvp::ui {

static_assert(static_cast<unsigned>(MessageIcon::Stop) == MB_ICONSTOP);
static_assert(static_cast<unsigned>(MessageIcon::Exclamation) == MB_ICONEXCLAMATION);
static_assert(static_cast<unsigned>(MessageIcon::Information) == MB_ICONINFORMATION);

namespace {

// Messages are shown from worker threads too, hence the lock.
std::mutex captureLock;
bool capturing = false;
std::vector<ShownMessage> captured;

}  // namespace

int ShowCodedMessage(HWND owner, const CodedMessage& message) {
    std::wstring caption(message.caption);
    std::wstring text(message.text);
    {
        std::lock_guard lock(captureLock);
        if (capturing) {
            captured.push_back({owner, std::move(caption), std::move(text), message.icon});
            return IDOK;
        }
    }
    // The box is shown after the lock is let go, so a box waiting for the user does not hold up
    // other threads.
    return ::MessageBoxW(owner, text.c_str(), caption.c_str(),
                         MB_OK | static_cast<UINT>(message.icon));
}

bool PostCodedMessage(HWND owner, const CodedMessage& message) {
    return ::PostMessageW(owner, kShowPostedMessage, 0, reinterpret_cast<LPARAM>(&message)) !=
           FALSE;
}

void ShowPostedMessage(HWND owner, LPARAM lParam) {
    ShowCodedMessage(owner, *reinterpret_cast<const CodedMessage*>(lParam));
}

ScopedMessageCapture::ScopedMessageCapture() {
    std::lock_guard lock(captureLock);
    capturing = true;
    // Capturing is one flag, not a count, so each capture starts empty and the end of any capture
    // ends capturing and drops what was recorded.
    captured.clear();
}

ScopedMessageCapture::~ScopedMessageCapture() {
    std::lock_guard lock(captureLock);
    capturing = false;
    captured.clear();
}

std::vector<ShownMessage> ScopedMessageCapture::Messages() const {
    std::lock_guard lock(captureLock);
    // A copy taken under the lock, so the caller can read it while other threads go on recording.
    return captured;
}

std::vector<std::wstring> ScopedMessageCapture::Captions() const {
    std::vector<std::wstring> captions;
    for (const ShownMessage& shown : Messages()) {
        captions.push_back(shown.caption);
    }
    return captions;
}

}  // namespace zvp::ui
