#include "tools/harness/input.h"

#include <algorithm>

#include <optional>
#include <vector>

#include "tools/harness/windows.h"

namespace zvp::harness {

namespace {

// A short pause between the down and up of a real click or key, as a hand
// would make; some hooks look at the button state between the two.
constexpr Duration kInputGap{30};
constexpr Duration kGreyedButtonWait{3000};

LPARAM ClientCentre(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return MAKELPARAM((client.right - client.left) / 2, (client.bottom - client.top) / 2);
}

// The button's state as the button itself reports it. The state flips only
// when the button's thread has handled the posted press or release, and the
// query waits while that thread is busy with the click, so polling it makes
// the press and the release wait for the program. Nothing when the thread
// does not answer (busy past the query's limit, hung or gone).
std::optional<bool> IsPushed(HWND button) {
    DWORD_PTR state = 0;
    if (!SendMessageTimeoutW(button, BM_GETSTATE, 0, 0, SMTO_ABORTIFHUNG, 1000, &state)) {
        return std::nullopt;
    }
    return (state & BST_PUSHED) != 0;
}

bool SendInputs(std::vector<INPUT>& inputs) {
    return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) ==
           inputs.size();
}

INPUT MouseInput(DWORD flags, LONG x = 0, LONG y = 0) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = x;
    input.mi.dy = y;
    input.mi.dwFlags = flags;
    return input;
}

INPUT KeyInput(WORD key, bool release) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = release ? KEYEVENTF_KEYUP : 0;
    switch (key) {
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
        case VK_INSERT:
        case VK_DELETE:
        case VK_HOME:
        case VK_END:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_RMENU:
        case VK_RCONTROL:
            input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
            break;
        default:
            break;
    }
    return input;
}

}  // namespace

ButtonPress::ButtonPress(HWND button, Duration timeout) : button_(button), timeout_(timeout) {
    // A button greyed for a moment (a command in flight, the camera's first
    // status words not in yet) is waited for as a user would; one that stays
    // greyed or hidden cannot be pressed.
    if (!WaitFor([&] { return IsShown(button) && IsEnabled(button); },
                 std::min(kGreyedButtonWait, timeout)))
        return;
    // A pressed button holds the mouse and lets go of its pushed look at the
    // first mouse move that finds the pointer outside it, and Wine makes such
    // moves when windows change under the pointer. A hand is over the button
    // it presses: so is the pointer. Where it cannot go, the press is tried
    // all the same.
    const RECT rect = ScreenRect(button);
    MoveMouseTo({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    if (!PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, ClientCentre(button)))
        return;
    pressed_ = WaitFor([&] { return IsPushed(button) == true; }, timeout);
}

ButtonPress::~ButtonPress() {
    if (pressed_)
        Release();
}

bool ButtonPress::Release() {
    if (!pressed_)
        return false;
    pressed_ = false;
    if (!PostMessageW(button_, WM_LBUTTONUP, 0, ClientCentre(button_)))
        return false;
    // A click that closes the program takes the button with it: that counts.
    return WaitFor([&] { return !IsWindow(button_) || IsPushed(button_) == false; }, timeout_);
}

bool Click(HWND button, Duration timeout) {
    ButtonPress press(button, timeout);
    return press.Pressed() && press.Release();
}

bool Hold(HWND button, Duration duration, Duration timeout) {
    ButtonPress press(button, timeout);
    if (!press.Pressed())
        return false;
    Pause(duration);
    return press.Release();
}

bool ClickAt(HWND window, POINT client, Duration timeout) {
    if (!IsShown(window) || !IsEnabled(window))
        return false;
    const LPARAM at = MAKELPARAM(client.x, client.y);
    return PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at) &&
           PostMessageW(window, WM_LBUTTONUP, 0, at) && WaitUntilIdle(window, timeout);
}

bool PostCommand(HWND dialog, int id) {
    return PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                        reinterpret_cast<LPARAM>(GetDlgItem(dialog, id))) != 0;
}

bool MoveMouseTo(POINT screen) {
    // Absolute input is in 1/65536ths of the primary screen.
    const LONG width = GetSystemMetrics(SM_CXSCREEN);
    const LONG height = GetSystemMetrics(SM_CYSCREEN);
    if (width <= 1 || height <= 1)
        return false;
    std::vector<INPUT> inputs{MouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE,
                                         MulDiv(screen.x, 65535, width - 1),
                                         MulDiv(screen.y, 65535, height - 1))};
    if (!SendInputs(inputs))
        return false;
    return WaitFor(
        [&] {
            POINT at{};
            return GetCursorPos(&at) && at.x == screen.x && at.y == screen.y;
        },
        kDefaultTimeout);
}

bool ClickWithMouse(HWND window, Duration timeout) {
    if (!IsShown(window) || !IsEnabled(window))
        return false;
    const RECT rect = ScreenRect(window);
    if (!MoveMouseTo({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}))
        return false;
    std::vector<INPUT> down{MouseInput(MOUSEEVENTF_LEFTDOWN)};
    std::vector<INPUT> up{MouseInput(MOUSEEVENTF_LEFTUP)};
    if (!SendInputs(down))
        return false;
    Pause(kInputGap);
    return SendInputs(up) && (!IsWindow(window) || WaitUntilIdle(window, timeout));
}

bool RightClickAt(POINT screen) {
    if (!MoveMouseTo(screen))
        return false;
    std::vector<INPUT> down{MouseInput(MOUSEEVENTF_RIGHTDOWN)};
    std::vector<INPUT> up{MouseInput(MOUSEEVENTF_RIGHTUP)};
    if (!SendInputs(down))
        return false;
    Pause(Duration{50});
    return SendInputs(up);
}

bool BringToFront(HWND window, Duration timeout) {
    HWND top = GetAncestor(window, GA_ROOT);
    if (top == nullptr || !IsShown(top))
        return false;
    return WaitFor(
        [&] {
            if (GetForegroundWindow() == top)
                return true;
            SetForegroundWindow(top);
            return GetForegroundWindow() == top;
        },
        timeout);
}

bool PressKeys(HWND window, std::initializer_list<WORD> keys, Duration timeout) {
    if (!BringToFront(window, timeout))
        return false;
    std::vector<INPUT> down;
    for (WORD key : keys)
        down.push_back(KeyInput(key, false));
    std::vector<INPUT> up;
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) {
        up.push_back(KeyInput(*key, true));
    }
    // Keys go to whatever window is in front when they are sent: the target
    // was brought there just before. Whether it is still in front after the
    // presses says nothing, since the keys themselves may change the
    // program's windows (Esc leaving the Screen view) before this looks.
    if (!SendInputs(down))
        return false;
    Pause(kInputGap);
    return SendInputs(up);
}

}  // namespace zvp::harness
