// A small stand-in program that the harness's own tests drive, so that every
// harness operation is proven against a program whose behaviour is known:
// one copy at a time with a coded message box for the second, an owner-drawn
// button that counts its pressed draws and clicks, a disabled and a hidden
// button, thread hooks that count real keys and mouse presses, a title that
// shows the camera variable it was given, its screen size in the status line,
// and on Exit a registry value and a
// file. Its counters are shown in a status line that the tests read. It stays
// on top so that windows of tests running alongside never cover it.
#include <windows.h>
#include <commdlg.h>

#include <cstdio>
#include <string>

namespace {

// Named mutex that marks a running copy: wWinMain creates it, and a second start that finds it
// already there shows the coded box and leaves with kSecondCopyExitCode.
constexpr wchar_t kMutexName[] = L"ZvpHarnessSubject";
constexpr wchar_t kClassName[] = L"ZvpHarnessSubjectWindow";
// Key under HKEY_CURRENT_USER that LeaveTraces writes; subject_fixture.h deletes the same path
// before and after each test so every test starts without these values.
constexpr wchar_t kRegistryKey[] = L"Software\\ZvpHarnessSubject";
// The window class brush and the two fills of the owner-drawn Hold button; subject_fixture.h holds
// the same three colours as kSubjectBackground, kSubjectButtonUp and kSubjectButtonDown.
constexpr COLORREF kBackground = RGB(32, 160, 96);
constexpr COLORREF kButtonUp = RGB(0, 0, 255);
constexpr COLORREF kButtonDown = RGB(255, 0, 0);
// Returned through PostQuitMessage and WM_QUIT's wParam when the window is closed by Exit;
// kSecondCopyExitCode is returned only by a copy that found the mutex taken.
constexpr int kExitCode = 7;
constexpr int kSecondCopyExitCode = 3;

// Child control ids; each value matches the kSubject* constant of the same name in
// subject_fixture.h, which the tests pass to Control().
enum ControlId : int {
    kExit = 2,
    kHold = 100,
    kDisabled = 101,
    kHidden = 102,
    kSave = 103,
    kStatus = 200,
    kSaved = 201,
};

// All state the tests observe; the hooks, the window procedure and DrawHoldButton update it, and
// ShowCounters publishes it after every change.
struct Counters {
    int clicks = 0;
    int pressedDraws = 0;
    // Whether the previous draw of Hold was selected, so that several selected draws in a row
    // count as one press in pressedDraws.
    bool drawnPressed = false;
    int altEnters = 0;
    // Virtual-key code of the last first key press the keyboard hook saw; autorepeats and releases
    // do not change it.
    int lastKey = 0;
    int mouseDowns = 0;
    // Client coordinates of the last left press on the main window's own client area; stays -1,-1
    // until one arrives, since presses on child buttons go to the children.
    POINT lastClientClick{-1, -1};
};

Counters counters;
HWND mainWindow = nullptr;
HHOOK keyboardHook = nullptr;
HHOOK mouseHook = nullptr;

// Formats every counter plus the primary screen size into the status label, for example "clicks=1
// pressed=1 alt-enter=0 key=0 mouse-downs=1 at=-1,-1 screen=800x600"; the fixture's StatusShows
// matches substrings such as "clicks=1 pressed=1 ", so field order and single spaces are part of
// its contract.
void ShowCounters() {
    wchar_t text[200];
    std::swprintf(
        text, std::size(text),
        L"clicks=%d pressed=%d alt-enter=%d key=%d mouse-downs=%d at=%ld,%ld screen=%dx%d",
        counters.clicks, counters.pressedDraws, counters.altEnters, counters.lastKey,
        counters.mouseDowns, counters.lastClientClick.x, counters.lastClientClick.y,
        GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    // Needs mainWindow and the status control to exist; the first call comes from wWinMain after
    // CreateControls.
    SetWindowTextW(GetDlgItem(mainWindow, kStatus), text);
}

// Gives an empty string both when the variable is unset and when its value does not fit:
// GetEnvironmentVariableW then returns the size it would need, which is 512 or more.
std::wstring Variable(const wchar_t* name) {
    wchar_t value[512];
    const DWORD length = GetEnvironmentVariableW(name, value, std::size(value));
    if (length == 0 || length >= std::size(value))
        return {};
    return value;
}

// Creates or truncates `path` with no sharing and writes `size` bytes; true only if every byte was
// written, and the handle is closed on both outcomes.
bool WriteFileBytes(const wchar_t* path, const char* bytes, DWORD size) {
    HANDLE file =
        CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes, size, &written, nullptr) && written == size;
    CloseHandle(file);
    return ok;
}

// Runs on Exit before the window goes: the click count as a REG_DWORD, a fixed REG_SZ string, and,
// only when ZVP_SUBJECT_OUTPUT names a path, a file holding "goodbye".
void LeaveTraces() {
    const DWORD clicks = static_cast<DWORD>(counters.clicks);
    RegSetKeyValueW(HKEY_CURRENT_USER, kRegistryKey, L"Clicks", REG_DWORD, &clicks, sizeof(clicks));
    const std::wstring farewell = L"안녕히 가세요";
    RegSetKeyValueW(HKEY_CURRENT_USER, kRegistryKey, L"Farewell", REG_SZ, farewell.c_str(),
                    static_cast<DWORD>((farewell.size() + 1) * sizeof(wchar_t)));
    const std::wstring output = Variable(L"ZVP_SUBJECT_OUTPUT");
    // Without the variable only the registry values are left.
    if (output.empty())
        return;
    HANDLE file = CreateFileW(output.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    const char bytes[] = "goodbye";
    DWORD written = 0;
    // sizeof(bytes) - 1 drops the literal's trailing '\0', so the file holds exactly seven bytes;
    // a failed write is not reported.
    WriteFile(file, bytes, sizeof(bytes) - 1, &written, nullptr);
    CloseHandle(file);
}

// Asks for a file name with the system's save dialog and writes a small file
// there, as the viewer's Save As does.
void SaveThroughDialog(HWND window) {
    // An empty start means the dialog proposes no name; nMaxFile below gives the same MAX_PATH
    // capacity in characters.
    wchar_t path[MAX_PATH] = L"";
    OPENFILENAMEW request{};
    request.lStructSize = sizeof(request);
    request.hwndOwner = window;
    // Filter entries come as display-text and pattern pairs, each null-terminated; the literal's
    // own terminator supplies the second null that ends the list.
    request.lpstrFilter = L"Text (*.txt)\0*.txt\0";
    request.lpstrFile = path;
    request.nMaxFile = MAX_PATH;
    // The user is asked before an existing file is replaced, and names inside a folder that does
    // not exist are refused by the dialog itself.
    request.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_EXPLORER;
    // Cancel or a dialog failure leaves the saved label unchanged, as does a failed write just
    // below.
    if (!GetSaveFileNameW(&request))
        return;
    if (!WriteFileBytes(path, "saved", 5))
        return;
    // On success the label reads "saved: " followed by the full chosen path.
    SetWindowTextW(GetDlgItem(window, kSaved), (std::wstring(L"saved: ") + path).c_str());
}

// Thread hook on WH_KEYBOARD: bit 30 of `data` is the key's previous state and bit 31 the
// transition, so both clear means a key going down that was up, which skips autorepeats and
// releases.
LRESULT CALLBACK KeyboardHook(int code, WPARAM key, LPARAM data) {
    const bool pressAndFirst = (data & 0xC0000000) == 0;
    if (code >= 0 && pressAndFirst) {
        counters.lastKey = static_cast<int>(key);
        // GetKeyState's high bit (a negative value) means Alt was down when this key message was
        // produced, so only Alt+Enter raises altEnters.
        if (key == VK_RETURN && GetKeyState(VK_MENU) < 0)
            ++counters.altEnters;
        ShowCounters();
    }
    // Always passes the event on, so the key still reaches the focused window after being counted.
    return CallNextHookEx(nullptr, code, key, data);
}

// Thread hook on WH_MOUSE: it sees WM_LBUTTONDOWN for every window of this thread, child buttons
// included, unlike WindowProc's WM_LBUTTONDOWN case, which only gets presses on the main window's
// own client area.
LRESULT CALLBACK MouseHook(int code, WPARAM message, LPARAM data) {
    if (code >= 0 && message == WM_LBUTTONDOWN) {
        ++counters.mouseDowns;
        ShowCounters();
    }
    return CallNextHookEx(nullptr, code, message, data);
}

// Creates and deletes a brush per call; the :: below reaches the Win32 FillRect, which this
// overload in the anonymous namespace would otherwise hide.
void FillRect(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    ::FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// Counts only changes to selected: the draw sequence selected, selected, unselected, selected
// gives pressedDraws 2, while every draw repaints the button in the up or down colour.
void DrawHoldButton(const DRAWITEMSTRUCT& item) {
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    if (selected && !counters.drawnPressed)
        ++counters.pressedDraws;
    counters.drawnPressed = selected;
    FillRect(item.hDC, item.rcItem, selected ? kButtonDown : kButtonUp);
    ShowCounters();
}

// One table builds every child: "Hidden" lacks WS_VISIBLE and so is never shown, "Off" starts
// disabled, and `at` holds left, top, right and bottom, turned into a size below, e.g. {20, 20,
// 120, 60} becomes 100 by 40 at (20, 20).
void CreateControls(HWND window, HINSTANCE instance) {
    struct Child {
        const wchar_t* className;
        const wchar_t* text;
        DWORD style;
        int id;
        RECT at;
    };
    const Child children[] = {
        {L"BUTTON", L"Hold", BS_OWNERDRAW | WS_VISIBLE, kHold, {20, 20, 120, 60}},
        {L"BUTTON",
         L"Off",
         BS_PUSHBUTTON | WS_VISIBLE | WS_DISABLED,
         kDisabled,
         {140, 20, 220, 60}},
        {L"BUTTON", L"Hidden", BS_PUSHBUTTON, kHidden, {240, 20, 320, 60}},
        {L"BUTTON", L"Exit", BS_PUSHBUTTON | WS_VISIBLE, kExit, {340, 20, 420, 60}},
        {L"BUTTON", L"Save", BS_PUSHBUTTON | WS_VISIBLE, kSave, {440, 20, 520, 60}},
        {L"STATIC", L"", SS_LEFT | WS_VISIBLE, kStatus, {20, 80, 580, 100}},
        {L"STATIC", L"", SS_LEFT | WS_VISIBLE, kSaved, {20, 110, 580, 130}},
    };
    for (const Child& child : children) {
        // A child window takes its control id through the HMENU parameter; the cast goes through
        // INT_PTR so the int widens to pointer size.
        CreateWindowExW(0, child.className, child.text, WS_CHILD | child.style, child.at.left,
                        child.at.top, child.at.right - child.at.left,
                        child.at.bottom - child.at.top, window,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(child.id)), instance, nullptr);
    }
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            // Only Hold is owner-drawn; FALSE leaves any other item to the system.
            if (item->CtlID != kHold)
                return FALSE;
            DrawHoldButton(*item);
            return TRUE;
        }
        case WM_COMMAND:
            // Focus and other button notifications are ignored; only BN_CLICKED acts.
            if (HIWORD(wParam) != BN_CLICKED)
                return 0;
            if (LOWORD(wParam) == kHold) {
                ++counters.clicks;
                ShowCounters();
            } else if (LOWORD(wParam) == kSave) {
                SaveThroughDialog(window);
            } else if (LOWORD(wParam) == kExit) {
                // The traces are written before DestroyWindow, so they already exist when the test
                // sees the process exit with kExitCode.
                LeaveTraces();
                DestroyWindow(window);
            }
            return 0;
        case WM_LBUTTONDOWN:
            // The words go through short so positions left of or above the client area keep their
            // sign.
            counters.lastClientClick = {static_cast<short>(LOWORD(lParam)),
                                        static_cast<short>(HIWORD(lParam))};
            ShowCounters();
            return 0;
        case WM_DESTROY:
            // Ends the loop in wWinMain; kExitCode arrives as WM_QUIT's wParam and becomes the
            // process exit code.
            PostQuitMessage(kExitCode);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // CreateMutexW also succeeds when the mutex already exists and then reports
    // ERROR_ALREADY_EXISTS, which is how a second copy is detected; the first copy keeps its
    // handle until the loop ends.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, kMutexName);
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        // The second copy waits in this box until it is answered and only then returns
        // kSecondCopyExitCode.
        MessageBoxW(nullptr, L"이미 실행중입니다.\n잠시후에 다시 시도해 보세요.  ",
                    L"Error (TST00001)", MB_ICONSTOP);
        CloseHandle(mutex);
        return kSecondCopyExitCode;
    }

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = CreateSolidBrush(kBackground);
    windowClass.lpszClassName = kClassName;
    RegisterClassW(&windowClass);

    const std::wstring camera = Variable(L"ZVP_VIRTUAL_CAMERA");
    // Built the same way as the fixture's SubjectTitle, which the tests use to find the window;
    // "no camera" when ZVP_VIRTUAL_CAMERA is unset or too long.
    const std::wstring title = L"Harness Subject - " + (camera.empty() ? L"no camera" : camera);
    // WS_EX_TOPMOST keeps the popup above ordinary windows; it is 600 by 400 at (100, 100).
    mainWindow = CreateWindowExW(WS_EX_TOPMOST, kClassName, title.c_str(), WS_POPUP | WS_BORDER,
                                 100, 100, 600, 400, nullptr, nullptr, instance, nullptr);
    CreateControls(mainWindow, instance);
    // Publishes the initial counters and screen size before any input arrives.
    ShowCounters();
    // Both hooks are bound to this thread only (no module, current thread id) and installed before
    // the window is shown, so no early input is missed.
    keyboardHook = SetWindowsHookExW(WH_KEYBOARD, KeyboardHook, nullptr, GetCurrentThreadId());
    mouseHook = SetWindowsHookExW(WH_MOUSE, MouseHook, nullptr, GetCurrentThreadId());
    ShowWindow(mainWindow, SW_SHOW);

    MSG message{};
    // GetMessageW returns 0 for WM_QUIT and -1 on error; the > 0 test leaves the loop on either.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    UnhookWindowsHookEx(keyboardHook);
    UnhookWindowsHookEx(mouseHook);
    CloseHandle(mutex);
    // After WM_QUIT this is the code given to PostQuitMessage.
    return static_cast<int>(message.wParam);
}
