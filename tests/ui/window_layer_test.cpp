// The Win32 window layer on the viewer's own templates and skin bitmaps:
// dialog objects receive their messages, the templates carry their controls,
// every skin bitmap loads, buttons are painted from the right bitmap, controls
// are placed in pixels and coded messages reach the user (or a capture).
#include <windows.h>

#include <commdlg.h>
#include <winspool.h>

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "resources/resource_ids.h"
#include "tools/harness/file_printer.h"
#include "ui/dialog.h"
#include "ui/message_box.h"
#include "ui/skin_painter.h"
#include "ui/win32_handles.h"
#include "ui/window_layout.h"

namespace zvp::ui {
namespace {

// The test executable's own handle: its resources hold the templates, bitmaps and icon every test
// here loads.
HINSTANCE Module() {
    return ::GetModuleHandleW(nullptr);
}

// Records what reaches it; ends a modal run on its first command.
class RecordingDialog : public Dialog {
public:
    // Everything the object received in arrival order: init, commands, and all that fell through
    // to OnMessage.
    std::vector<UINT> messages;
    // Each command packed back into a wParam with MAKEWPARAM(id, notification), so it compares
    // directly with the wParam that was sent.
    std::vector<WPARAM> commands;
    // window() as seen inside OnInit, showing that the handle is attached before WM_INITDIALOG is
    // handled.
    HWND windowAtInit = nullptr;

protected:
    bool OnInit() override {
        messages.push_back(WM_INITDIALOG);
        windowAtInit = window();
        ::SetWindowTextW(window(), L"Dialog under test");
        // Posted rather than sent, so the command waits in the queue until the modal loop starts
        // after initialisation.
        if (postCommandAtInit != 0) {
            ::PostMessageW(window(), WM_COMMAND, postCommandAtInit, 0);
        }
        return true;
    }
    bool OnCommand(int controlId, int notification) override {
        messages.push_back(WM_COMMAND);
        commands.push_back(MAKEWPARAM(controlId, notification));
        // Only a modal run given endModalWith is ended; modeless dialogs stay open.
        if (endModalWith != 0) {
            ::EndDialog(window(), endModalWith);
        }
        return true;
    }
    // FALSE leaves every message that reaches the fallback to the system.
    INT_PTR OnMessage(UINT message, WPARAM, LPARAM) override {
        messages.push_back(message);
        return FALSE;
    }

public:
    // Set before CreateModeless or RunModal; 0 turns either behaviour off.
    INT_PTR endModalWith = 0;
    WPARAM postCommandAtInit = 0;
};

// Passes the wanted title in and the first match out through EnumThreadWindows' LPARAM.
struct TitleSearch {
    const wchar_t* title;
    HWND found;
};

// "#32770" is the dialog class, so only dialogs and message boxes match, not other windows
// carrying the same title; FALSE stops the enumeration at the first match.
BOOL CALLBACK MatchDialogTitle(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<TitleSearch*>(param);
    wchar_t text[128] = {};
    wchar_t className[16] = {};
    ::GetWindowTextW(window, text, 128);
    ::GetClassNameW(window, className, 16);
    if (std::wstring(className) == L"#32770" && std::wstring(text) == search->title) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// A top-level dialog window of `thread` with the given title, or null.
HWND FindThreadWindow(DWORD thread, const wchar_t* title) {
    // found starts null and stays so when nothing matches.
    TitleSearch search{title, nullptr};
    ::EnumThreadWindows(thread, MatchDialogTitle, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Linear search of every message the dialog recorded.
bool Received(const RecordingDialog& d, UINT message) {
    for (UINT m : d.messages) {
        if (m == message) {
            return true;
        }
    }
    return false;
}

// Two objects on one template: each handle must lead to its own object and no message may cross
// between them.
TEST(Dialog, ModelessDialogsEachGetTheirOwnMessages) {
    RecordingDialog first;
    RecordingDialog second;
    HWND a = first.CreateModeless(Module(), IDD_CONTROL_PANEL, nullptr);
    HWND b = second.CreateModeless(Module(), IDD_CONTROL_PANEL, nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(first.window(), a);
    EXPECT_EQ(first.windowAtInit, a);
    EXPECT_EQ(second.window(), b);
    EXPECT_TRUE(Received(first, WM_INITDIALOG));
    // Messages sent while the dialog was being created reach the object too.
    EXPECT_NE(first.messages.front(), static_cast<UINT>(WM_INITDIALOG));

    ::SendMessageW(b, WM_COMMAND, IDC_CP_TELE, 0);
    // The command went to b, so only the second object may record it.
    EXPECT_TRUE(first.commands.empty());
    ASSERT_EQ(second.commands.size(), 1u);
    // With notification 0 the packed wParam equals the bare control id.
    EXPECT_EQ(second.commands[0], static_cast<WPARAM>(IDC_CP_TELE));

    ::DestroyWindow(a);
    // Destroying the window detaches the object, and WM_NCDESTROY, the last message a window
    // receives, still reached it.
    EXPECT_EQ(first.window(), nullptr);
    EXPECT_TRUE(Received(first, WM_NCDESTROY));
    ::DestroyWindow(b);
}

// The main window creates the modeless panels during its own initialisation.
class OpeningDialog : public RecordingDialog {
public:
    // Created from inside the outer dialog's OnInit, while the outer one is itself still being set
    // up.
    RecordingDialog inner;
    HWND innerWindow = nullptr;

protected:
    bool OnInit() override {
        // The outer window is passed as owner, so the panel is owned by it and destroyed with it.
        innerWindow = inner.CreateModeless(::GetModuleHandleW(nullptr), IDD_MINI_PANEL, window());
        return RecordingDialog::OnInit();
    }
};

TEST(Dialog, DialogsCreatedDuringInitialisationGetTheirOwnObjects) {
    OpeningDialog outer;
    HWND window = outer.CreateModeless(Module(), IDD_CONTROL_PANEL, nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(outer.innerWindow, nullptr);
    EXPECT_EQ(outer.window(), window);
    EXPECT_EQ(outer.inner.window(), outer.innerWindow);
    EXPECT_EQ(::GetWindow(outer.innerWindow, GW_OWNER), window);
    ::SendMessageW(outer.innerWindow, WM_COMMAND, IDC_MINI_CAPTURE, 0);
    // A command to the inner panel must reach only the inner object even though it was created
    // during the outer one's initialisation.
    EXPECT_TRUE(outer.commands.empty());
    EXPECT_EQ(outer.inner.commands.size(), 1u);
    ::DestroyWindow(window);  // destroys the owned panel too
    // The owned panel went with its owner, and its object was detached as well.
    EXPECT_EQ(outer.inner.window(), nullptr);
}

TEST(Dialog, ModalRunReturnsTheEndResult) {
    RecordingDialog dialog;
    dialog.endModalWith = 42;
    // The dialog queues its own command while it initialises, so the modal
    // loop that follows ends it. (Looking for the window by title from another
    // thread could find a window of a test running beside this one.)
    dialog.postCommandAtInit = IDC_OPT_OK;
    // RunModal returns the value given to EndDialog, here 42, and the window is gone once it
    // returns.
    INT_PTR result = dialog.RunModal(Module(), IDD_OPTIONS, nullptr);
    EXPECT_EQ(result, 42);
    EXPECT_EQ(dialog.window(), nullptr);
}

// The object is destroyed first; the window must survive with no link back to it.
TEST(Dialog, AWindowOutlivingItsObjectIsDetached) {
    HWND window = nullptr;
    {
        RecordingDialog dialog;
        window = dialog.CreateModeless(Module(), IDD_ABOUT, nullptr);
        ASSERT_NE(window, nullptr);
    }
    // A GWLP_USERDATA of 0 shows the window no longer points at the destroyed object.
    EXPECT_EQ(::GetWindowLongPtrW(window, GWLP_USERDATA), 0);
    ::SendMessageW(window, WM_COMMAND, IDC_ABOUT_OK, 0);  // must not reach the dead object
    ::DestroyWindow(window);
}

// Id 9999 names no template: CreateModeless gives null and RunModal -1, and nothing stays
// attached.
TEST(Dialog, MissingTemplateFails) {
    RecordingDialog dialog;
    EXPECT_EQ(dialog.CreateModeless(Module(), 9999, nullptr), nullptr);
    EXPECT_EQ(dialog.RunModal(Module(), 9999, nullptr), -1);
    EXPECT_EQ(dialog.window(), nullptr);
}

// Writes down which handler each message reached and with what, and answers
// with `answer`.
class HandlerDialog : public Dialog {
public:
    // Serves as every bool handler's return value and decides whether OnCtlColor hands back the
    // brush.
    bool answer = true;
    std::wstring reached;
    // A stock brush, which the dialog never has to delete.
    HBRUSH brush = reinterpret_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));

protected:
    bool OnInit() override { return Note(L"init"); }
    bool OnCommand(int controlId, int notification) override {
        return Note(L"command " + std::to_wstring(controlId) + L" " +
                    std::to_wstring(notification));
    }
    bool OnDrawItem(const DRAWITEMSTRUCT& item) override {
        return Note(L"draw " + std::to_wstring(item.CtlID));
    }
    bool OnTimer(UINT_PTR timer) override { return Note(L"timer " + std::to_wstring(timer)); }
    bool OnHorizontalScroll(HWND control) override {
        return Note(L"scroll " + std::to_wstring(::GetDlgCtrlID(control)));
    }
    bool OnLeftButtonDown(LPARAM position) override {
        return Note(L"button " + std::to_wstring(LOWORD(position)) + L"," +
                    std::to_wstring(HIWORD(position)));
    }
    bool OnShowWindow(bool shown, LPARAM reason) override {
        return Note(L"show " + std::to_wstring(shown) + L" " + std::to_wstring(reason));
    }
    HBRUSH OnCtlColor(HDC, HWND control) override {
        Note(L"colour " + std::to_wstring(::GetDlgCtrlID(control)));
        return answer ? brush : nullptr;
    }
    void OnDestroy() override { Note(L"destroy"); }
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM) override {
        // System messages pass unrecorded, so `reached` changes only through the handlers under
        // test and messages from WM_APP upward.
        if (message < WM_APP) {
            return FALSE;
        }
        return Note(L"message " + std::to_wstring(message - WM_APP) + L" " +
                    std::to_wstring(wParam));
    }

private:
    // Records which handler ran and answers with the current `answer`.
    bool Note(std::wstring what) {
        reached = std::move(what);
        return answer;
    }
};

TEST(Dialog, EachMessageReachesItsHandlerAndItsAnswerIsReturned) {
    HandlerDialog dialog;
    HWND window = dialog.CreateModeless(Module(), IDD_CONTROL_PANEL, nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(dialog.reached, L"init");
    // The dialog procedure is called directly: through SendMessage the dialog
    // manager would answer most messages itself.
    const auto procedure = reinterpret_cast<DLGPROC>(::GetWindowLongPtrW(window, DWLP_DLGPROC));
    // The procedure installed for the dialog is taken from DWLP_DLGPROC so each case reaches it
    // without the dialog manager in between.
    ASSERT_NE(procedure, nullptr);
    // This control is both the scroll source and the label whose colour is asked for.
    HWND control = dialog.Item(IDC_CP_TELE);
    DRAWITEMSTRUCT item{};
    // The draw case's id comes from the structure, so CtlID decides what OnDrawItem writes down.
    item.CtlID = IDC_CP_WIDE;
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        std::wstring reached;
    };
    // Each row's text follows from its arguments: BN_CLICKED is notification 0, so "command <id>
    // 0"; SW_PARENTOPENING gives "show 1 3"; WM_APP + 5 with wParam 9 gives "message 5 9".
    const std::vector<Case> cases{
        {WM_COMMAND, MAKEWPARAM(IDC_CP_TELE, BN_CLICKED), 0,
         L"command " + std::to_wstring(IDC_CP_TELE) + L" 0"},
        {WM_COMMAND, MAKEWPARAM(IDC_CP_TELE, BN_SETFOCUS), 0,
         L"command " + std::to_wstring(IDC_CP_TELE) + L" " + std::to_wstring(BN_SETFOCUS)},
        {WM_DRAWITEM, IDC_CP_WIDE, reinterpret_cast<LPARAM>(&item),
         L"draw " + std::to_wstring(IDC_CP_WIDE)},
        {WM_TIMER, 7, 0, L"timer 7"},
        {WM_HSCROLL, SB_THUMBTRACK, reinterpret_cast<LPARAM>(control),
         L"scroll " + std::to_wstring(IDC_CP_TELE)},
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 34), L"button 12,34"},
        {WM_SHOWWINDOW, TRUE, SW_PARENTOPENING, L"show 1 3"},
        {WM_APP + 5, 9, 0, L"message 5 9"},
    };
    // Both answers run so the procedure's TRUE or FALSE is shown to come from the handler and not
    // from the message.
    for (bool answer : {true, false}) {
        dialog.answer = answer;
        for (const Case& c : cases) {
            dialog.reached.clear();
            // The cleared text must be refilled by exactly the expected handler.
            EXPECT_EQ(procedure(window, c.message, c.wParam, c.lParam), answer ? TRUE : FALSE)
                << c.message;
            EXPECT_EQ(dialog.reached, c.reached);
        }
        // A label's colour is answered with the brush itself, or nothing.
        HDC dc = ::GetDC(window);
        // For a colour message the procedure returns the brush handle itself, or 0 when OnCtlColor
        // gave null.
        EXPECT_EQ(procedure(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                            reinterpret_cast<LPARAM>(control)),
                  answer ? reinterpret_cast<INT_PTR>(dialog.brush) : 0);
        EXPECT_EQ(dialog.reached, L"colour " + std::to_wstring(IDC_CP_TELE));
        ::ReleaseDC(window, dc);
    }
    // Messages without a handler of their own reach the fallback, which
    // leaves them to the system.
    dialog.reached.clear();
    // WM_MOUSEMOVE has no handler of its own: it reaches OnMessage, which is below WM_APP, so
    // FALSE comes back and nothing is noted.
    EXPECT_EQ(procedure(window, WM_MOUSEMOVE, 0, 0), FALSE);
    EXPECT_EQ(dialog.reached, L"");
    ::DestroyWindow(window);
    // DestroyWindow runs OnDestroy before the object is detached.
    EXPECT_EQ(dialog.reached, L"destroy");
    EXPECT_EQ(dialog.window(), nullptr);
}

// ---- templates ----

struct TemplateCase {
    // A template and the control ids that must be found in it.
    int templateId;
    std::vector<int> controls;
};

// The position of each entry in the list fixes the indexes used below: 2 is the control panel, 6
// the page setup.
std::vector<TemplateCase> TemplateCases() {
    std::vector<TemplateCase> cases{
        {IDD_MAIN,
         {IDC_MAIN_SKIN, IDC_MAIN_BACKGROUND, IDC_MAIN_QUAR, IDC_MAIN_HALF, IDC_MAIN_FULL,
          IDC_MAIN_SCREEN, IDC_MAIN_QUICK, IDC_MAIN_AVI, IDC_MAIN_CTRL, IDC_MAIN_EXIT,
          IDC_MAIN_ABOUT, IDC_MAIN_OPTIONS, IDC_MAIN_MINIMIZE, IDC_MAIN_CLOSE}},
        {IDD_ABOUT,
         {IDC_ABOUT_SKIN, IDC_ABOUT_ICON, IDC_ABOUT_TITLE, IDC_ABOUT_BUILD_TIME, IDC_ABOUT_VERSION,
          IDC_ABOUT_OK}},
        {IDD_CONTROL_PANEL,
         {IDC_CP_SKIN,
          IDC_CP_CLOSE,
          IDC_CP_TELE,
          IDC_CP_WIDE,
          IDC_CP_IRIS_MINUS,
          IDC_CP_IRIS_PLUS,
          IDC_CP_AF,
          IDC_CP_AWC,
          IDC_CP_NEAR,
          IDC_CP_FAR,
          IDC_CP_BLUE_MINUS,
          IDC_CP_BLUE_PLUS,
          IDC_CP_RED_MINUS,
          IDC_CP_RED_PLUS,
          IDC_CP_LAMP_UP,
          IDC_CP_LAMP_LOW,
          IDC_CP_LAMP_OFF,
          IDC_CP_NEGA,
          IDC_CP_APER,
          IDC_CP_FREEZE,
          IDC_CP_SOURCE,
          IDC_CP_MODE,
          IDC_CP_ROTATE,
          IDC_CP_FREE,
          IDC_CP_IMAGE_SAVE,
          IDC_CP_RECALL,
          IDC_CP_DIV2,
          IDC_CP_SHIFT,
          IDC_CP_DIV9,
          IDC_CP_PRESET_EXE,
          IDC_CP_PRESET_SAVE,
          IDC_CP_CAPTURE,
          IDC_CP_FILE_SAVE,
          IDC_CP_PRINT,
          IDC_CP_FREQ,
          IDC_CP_MINI,
          IDC_CP_HALF,
          IDC_CP_DIP,
          IDC_CP_APER_OFF,
          IDC_CP_APER_ON,
          IDC_CP_FREEZE_ON,
          IDC_CP_FREEZE_OFF,
          IDC_CP_XGA,
          IDC_CP_SXGA,
          IDC_CP_SOURCE_INT,
          IDC_CP_SOURCE_EXT1,
          IDC_CP_SOURCE_EXT2,
          IDC_CP_LAMP_UPPER,
          IDC_CP_LAMP_LOWER,
          IDC_CP_LAMP_NONE,
          IDC_CP_HZ75,
          IDC_CP_USB11,
          IDC_CP_STRIP_EMPTY,
          IDC_CP_ROT90,
          IDC_CP_ROT180,
          IDC_CP_ROT270,
          IDC_CP_RECALLED,
          IDC_CP_DIVIDED,
          IDC_CP_HINT_PRESET_EXE,
          IDC_CP_HINT_PRESET_SAVE,
          IDC_CP_HINT_IMAGE_RECALL,
          IDC_CP_HINT_IMAGE_SAVE,
          IDC_CP_HINT_IMAGE_DIVIDE}},
        {IDD_DIP,
         {IDC_DIP_SKIN,
          IDC_DIP_CLOSE,
          IDC_DIP_RESET,
          IDC_DIP_NORMAL,
          IDC_DIP_BW,
          IDC_DIP_HISTOGRAM,
          IDC_DIP_NEGATIVE,
          IDC_DIP_BINARIZATION,
          IDC_DIP_THRESHOLD,
          IDC_DIP_THRESHOLD_VALUE,
          IDC_DIP_EDGE,
          IDC_DIP_ROTATE,
          IDC_DIP_ROTATION,
          IDC_DIP_ROTATION_VALUE,
          IDC_DIP_EMBOSS,
          IDC_DIP_SHARPNESS,
          IDC_DIP_SHARPNESS_LEVEL,
          IDC_DIP_SHARPNESS_VALUE,
          IDC_DIP_STRETCHING,
          IDC_DIP_STRETCH_LOW,
          IDC_DIP_STRETCH_HIGH}},
        {IDD_MINI_PANEL,
         {IDC_MINI_SKIN, IDC_MINI_WIDE, IDC_MINI_TELE, IDC_MINI_AWC, IDC_MINI_CAPTURE,
          IDC_MINI_SAVE, IDC_MINI_PRINT, IDC_MINI_DIP, IDC_MINI_HALF, IDC_MINI_CTRL}},
        {IDD_OPTIONS,
         {IDC_OPT_SKIN_KOREAN, IDC_OPT_SKIN_ENGLISH, IDC_OPT_FOLDER, IDC_OPT_CHANGE, IDC_OPT_DELAY,
          IDC_OPT_DELAY_VALUE, IDC_OPT_ALWAYS_FULL, IDC_OPT_SAFE_MODE, IDC_OPT_SAFE_GREY_KOREAN,
          IDC_OPT_SAFE_GREY_ENGLISH, IDC_OPT_OK, IDC_OPT_CANCEL}},
        {IDD_PAGE_SETUP,
         {1137, 1138, 1056, 1057, 1155, 1156, 1157, 1158, 1080, 1081, 1082, IDOK, IDCANCEL,
          IDC_PS_FIT, IDC_PS_SPECIFIED, IDC_PS_WIDTH, IDC_PS_HEIGHT, IDC_PS_KEEP_ASPECT}},
        {IDD_SPLASH, {IDC_SPLASH_PICTURE}},
        {IDD_RECORDING, {IDC_REC_SKIN_KOREAN, IDC_REC_SKIN_ENGLISH, IDC_REC_CLOSE,
                         IDC_REC_WIDE,        IDC_REC_TELE,         IDC_REC_IRIS_MINUS,
                         IDC_REC_IRIS_PLUS,   IDC_REC_NEAR,         IDC_REC_FAR,
                         IDC_REC_BLUE_MINUS,  IDC_REC_BLUE_PLUS,    IDC_REC_RED_MINUS,
                         IDC_REC_RED_PLUS,    IDC_REC_AF,           IDC_REC_AWC,
                         IDC_REC_LAMP_UP,     IDC_REC_LAMP_LOW,     IDC_REC_LAMP_OFF,
                         IDC_REC_FRAME_RATE,  IDC_REC_FRAME_DOWN,   IDC_REC_FRAME_UP,
                         IDC_REC_LIMIT_ON,    IDC_REC_LIMIT,        IDC_REC_LIMIT_DOWN,
                         IDC_REC_LIMIT_UP,    IDC_REC_ESTIMATE,     IDC_REC_NO_COMPRESSION,
                         IDC_REC_MPEG4_HIGH,  IDC_REC_MPEG4_LOW,    IDC_REC_TIME_STAMP,
                         IDC_REC_CAPTION_ON,  IDC_REC_CAPTION,      IDC_REC_AVI_ICON,
                         IDC_REC_CLOCK,       IDC_REC_RECORD,       IDC_REC_DIP}},
    };
    // Adds IDC_CP_NUMBER1 through IDC_CP_NUMBER1 + 7 to the control panel, and below
    // IDC_PS_POSITION1 through IDC_PS_POSITION1 + 8 to the page setup, relying on each run of ids
    // being consecutive.
    for (int n = 0; n < 8; ++n) {
        cases[2].controls.push_back(IDC_CP_NUMBER1 + n);
    }
    for (int n = 0; n < 9; ++n) {
        cases[6].controls.push_back(IDC_PS_POSITION1 + n);
    }
    return cases;
}

// Each template is created modelessly and every id listed for it must be found by GetDlgItem.
TEST(Templates, EveryDialogCarriesItsControls) {
    for (const TemplateCase& c : TemplateCases()) {
        RecordingDialog dialog;
        HWND window = dialog.CreateModeless(Module(), c.templateId, nullptr);
        ASSERT_NE(window, nullptr) << "template " << c.templateId;
        for (int id : c.controls) {
            EXPECT_NE(::GetDlgItem(window, id), nullptr)
                << "template " << c.templateId << " control " << id;
        }
        ::DestroyWindow(window);
    }
}

TEST(Templates, SkinButtonsAreOwnerDrawnAndTheSkinLiesBeneath) {
    RecordingDialog dialog;
    HWND window = dialog.CreateModeless(Module(), IDD_CONTROL_PANEL, nullptr);
    ASSERT_NE(window, nullptr);
    for (int id : {IDC_CP_TELE, IDC_CP_CAPTURE, IDC_CP_NUMBER8, IDC_CP_CLOSE}) {
        // BS_TYPEMASK keeps only the button type bits, so other style flags do not affect the
        // comparison.
        LONG style = ::GetWindowLongW(::GetDlgItem(window, id), GWL_STYLE);
        EXPECT_EQ(style & BS_TYPEMASK, BS_OWNERDRAW) << id;
    }
    // The skin is the last child in z-order, so nothing is hidden behind it.
    EXPECT_EQ(::GetWindow(::GetWindow(window, GW_CHILD), GW_HWNDLAST),
              ::GetDlgItem(window, IDC_CP_SKIN));
    ::DestroyWindow(window);
}

// The common page setup dialog accepts template 135 as its own: the dialog
// fills the standard controls and the viewer's controls are there beside them.
// It needs a printer; without one (no CUPS printer in the Wine prefix) it is skipped.
struct PageSetupSeen {
    // Filled in by the hook, which has no object of its own to write into, and checked by the test
    // afterwards.
    bool initialised = false;
    bool viewerControls = false;
    wchar_t title[64] = {};
};
PageSetupSeen pageSetupSeen;

// Records what the page setup shows at WM_INITDIALOG and posts IDCANCEL, which closes the dialog
// as soon as its loop runs; returning 0 leaves every message to the dialog's own processing.
UINT_PTR CALLBACK ClosePageSetup(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        pageSetupSeen.initialised = true;
        // True only if two of the viewer's controls and one of the other controls listed for the
        // template are all present in the running dialog.
        pageSetupSeen.viewerControls = ::GetDlgItem(dialog, IDC_PS_FIT) != nullptr &&
                                       ::GetDlgItem(dialog, IDC_PS_POSITION9) != nullptr &&
                                       ::GetDlgItem(dialog, 1155) != nullptr;
        ::GetWindowTextW(dialog, pageSetupSeen.title, 64);
        ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }
    return 0;
}

TEST(Templates, PageSetupRunsWithTheViewersTemplate) {
    // The page setup needs a default printer (Wine would otherwise wait on
    // its "No default printer" box): a file printer of the test's own.
    zvp::FilePrinter printer;
    ASSERT_TRUE(printer.ready()) << printer.error();
    // The template flag together with hInstance and the template name makes the common dialog
    // build itself from IDD_PAGE_SETUP.
    PAGESETUPDLGW setup{};
    setup.lStructSize = sizeof setup;
    setup.Flags =
        PSD_INHUNDREDTHSOFMILLIMETERS | PSD_ENABLEPAGESETUPHOOK | PSD_ENABLEPAGESETUPTEMPLATE;
    setup.hInstance = Module();
    setup.lpfnPageSetupHook = &ClosePageSetup;
    setup.lpPageSetupTemplateName = MAKEINTRESOURCEW(IDD_PAGE_SETUP);
    // The hook cancelled the dialog, so PageSetupDlgW returns FALSE.
    BOOL accepted = ::PageSetupDlgW(&setup);
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(pageSetupSeen.initialised);
    EXPECT_TRUE(pageSetupSeen.viewerControls);
    // The title comes from the viewer's template, which shows the template was used.
    EXPECT_STREQ(pageSetupSeen.title, L"ZVP Print Page Setup");
    ::GlobalFree(setup.hDevMode);
    ::GlobalFree(setup.hDevNames);
}

// ---- bitmaps ----

BOOL CALLBACK CollectName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR out) {
    // Only integer resource ids are kept: a name whose upper bits are zero is an id, while string
    // names are skipped; TRUE continues the enumeration.
    if ((reinterpret_cast<ULONG_PTR>(name) >> 16) == 0) {
        reinterpret_cast<std::vector<int>*>(out)->push_back(
            static_cast<int>(reinterpret_cast<ULONG_PTR>(name)));
    }
    return TRUE;
}

// LR_CREATEDIBSECTION keeps the bitmap in its stored format, so bmBitsPixel reports the file's
// depth; {0, 0} comes back when the bitmap does not load.
SIZE BitmapSize(int id) {
    ScopedBitmap bitmap(static_cast<HBITMAP>(
        ::LoadImageW(Module(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    BITMAP info{};
    if (!bitmap || ::GetObjectW(bitmap.get(), sizeof info, &info) == 0) {
        return {0, 0};
    }
    // Each bitmap measured here is also checked to be 24 bits per pixel.
    EXPECT_EQ(info.bmBitsPixel, 24) << id;
    return {info.bmWidth, info.bmHeight};
}

// The count pins the number of integer-named bitmaps in the module; adding or removing one fails
// this test, and every one found must load with a width above zero.
TEST(SkinBitmaps, AllLoadAsTwentyFourBitPictures) {
    std::vector<int> ids;
    ::EnumResourceNamesW(Module(), RT_BITMAP, &CollectName, reinterpret_cast<LONG_PTR>(&ids));
    EXPECT_EQ(ids.size(), 299u);
    for (int id : ids) {
        SIZE size = BitmapSize(id);
        EXPECT_GT(size.cx, 0) << id;
    }
}

// The sizes that the skins and their buttons are laid out for, in pixels.
TEST(SkinBitmaps, HaveTheSizesOfTheirControls) {
    struct Expected {
        int id;
        LONG width, height;
    };
    constexpr std::array kSizes{
        Expected{IDB_MAIN_SKIN, 728, 650},
        Expected{IDB_CP_SKIN, 243, 650},
        Expected{IDB_MINI_SKIN, 106, 104},
        Expected{IDB_DIP_SKIN, 398, 105},
        Expected{IDB_ABOUT_SKIN, 350, 126},
        Expected{IDB_SPLASH, 550, 250},
        Expected{IDB_OPT_SKIN_KOREAN, 410, 366},
        Expected{IDB_REC_SKIN_ENGLISH, 243, 650},
        Expected{IDB_MAIN_QUAR, 60, 44},
        Expected{IDB_CLOSE_PRESSED, 15, 19},
        Expected{IDB_CP_TELE_DISABLED, 42, 44},
        Expected{IDB_CP_NUMBER8_DISABLED, 21, 22},
        Expected{IDB_CP_RELEASE_PRESSED, 60, 38},
        Expected{IDB_CP_STRIP_EMPTY, 243, 26},
        Expected{IDB_CP_LAMP_NONE, 73, 26},
        Expected{IDB_MINI_CAPTURE, 98, 15},
        Expected{IDB_MINI_CTRL, 13, 16},
        Expected{IDB_DIP_RESET, 38, 13},
        Expected{IDB_DIP_ROTATE_LATCHED, 90, 15},
        Expected{IDB_PS_POSITION5, 30, 30},
        Expected{IDB_REC_AVI_ICON, 55, 55},
        Expected{IDB_REC_STEP_UP, 16, 17},
        Expected{IDB_OPT_SAFE_GREY_KOREAN, 300, 15},
        Expected{IDB_OK_PRESSED, 60, 26},
    };
    for (const Expected& e : kSizes) {
        SIZE size = BitmapSize(e.id);
        EXPECT_EQ(size.cx, e.width) << e.id;
        EXPECT_EQ(size.cy, e.height) << e.id;
    }
}

TEST(SkinBitmaps, IconHasTheSizesWindowsAskFor) {
    // One load per icon size requested, each expected to give a handle.
    for (int px : {16, 32, 48}) {
        HICON icon = static_cast<HICON>(
            ::LoadImageW(Module(), MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON, px, px, 0));
        EXPECT_NE(icon, nullptr) << px;
        ::DestroyIcon(icon);
    }
}

// ---- painting ----

// A 24-bit off-screen surface standing in for a button's device context.
class Surface {
public:
    // A negative height makes the DIB top-down and 32 bits make one DWORD per pixel, so pixels_[0]
    // is the top-left pixel; the section stays selected into the memory DC for the object's life,
    // and a known fill shows which pixels were untouched.
    Surface(int width, int height) : width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
        void* bits = nullptr;
        bitmap_.reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        pixels_ = static_cast<const DWORD*>(bits);
        dc_.reset(::CreateCompatibleDC(nullptr));
        // An optional so the select is built only after the bitmap and the DC exist; members are
        // destroyed in reverse order, so the bitmap is deselected before the DC and then the
        // bitmap go.
        select_.emplace(dc_.get(), bitmap_.get());
        Fill(0x00FF00FF);
    }
    void Fill(DWORD colour) {
        ::GdiFlush();
        for (int i = 0; i < width_ * height_; ++i) {
            const_cast<DWORD*>(pixels_)[i] = colour;
        }
    }
    HDC dc() const { return dc_.get(); }
    std::vector<DWORD> Pixels() const {
        ::GdiFlush();
        return {pixels_, pixels_ + width_ * height_};
    }

private:
    int width_, height_;
    ScopedBitmap bitmap_;
    ScopedMemoryDC dc_;
    std::optional<ScopedSelect> select_;
    const DWORD* pixels_ = nullptr;
};

// The reference image: the bitmap drawn on a fresh surface the same size as the item.
std::vector<DWORD> PixelsOfBitmap(int id, int width, int height) {
    Surface surface(width, height);
    DRAWITEMSTRUCT item{};
    item.hDC = surface.dc();
    item.rcItem = {0, 0, width, height};
    EXPECT_TRUE(DrawSkinBitmap(Module(), item, id));
    return surface.Pixels();
}

// kTele has no focus image, so a focus-only draw with ODS_FOCUS picks nothing and must leave the
// surface untouched.
TEST(SkinPainter, DrawsTheChosenBitmapIntoTheItem) {
    constexpr SkinBitmaps kTele{
        .normal = IDB_CP_TELE, .pressed = IDB_CP_TELE_PRESSED, .disabled = IDB_CP_TELE_DISABLED};
    struct Case {
        UINT action, state;
        int expected;
    };
    constexpr std::array kCases{
        Case{ODA_DRAWENTIRE, 0, IDB_CP_TELE},
        Case{ODA_SELECT, ODS_SELECTED, IDB_CP_TELE_PRESSED},
        Case{ODA_DRAWENTIRE, ODS_DISABLED, IDB_CP_TELE_DISABLED},
        Case{ODA_FOCUS, ODS_FOCUS, 0},
    };
    for (const Case& c : kCases) {
        Surface surface(42, 44);
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.itemAction = c.action;
        item.itemState = c.state;
        item.hDC = surface.dc();
        item.rcItem = {0, 0, 42, 44};
        // PaintSkinButton returns the id it drew, or 0 when it drew nothing.
        EXPECT_EQ(PaintSkinButton(Module(), item, kTele), c.expected);
        if (c.expected == 0) {
            EXPECT_EQ(surface.Pixels(), std::vector<DWORD>(42 * 44, 0x00FF00FF)) << "untouched";
        } else {
            EXPECT_EQ(surface.Pixels(), PixelsOfBitmap(c.expected, 42, 44)) << c.expected;
        }
    }
}

// Id 9999 names no bitmap: DrawSkinBitmap reports false, PaintSkinButton gives 0, and the surface
// keeps its fill.
TEST(SkinPainter, MissingBitmapDrawsNothing) {
    Surface surface(20, 20);
    DRAWITEMSTRUCT item{};
    item.itemAction = ODA_DRAWENTIRE;
    item.hDC = surface.dc();
    item.rcItem = {0, 0, 20, 20};
    EXPECT_FALSE(DrawSkinBitmap(Module(), item, 9999));
    EXPECT_EQ(PaintSkinButton(Module(), item, SkinBitmaps{.normal = 9999}), 0);
    EXPECT_EQ(surface.Pixels(), std::vector<DWORD>(20 * 20, 0x00FF00FF));
}

// ---- layout ----

TEST(WindowLayout, PlacesShowsAndEnablesControlsInPixels) {
    RecordingDialog dialog;
    HWND window = dialog.CreateModeless(Module(), IDD_MINI_PANEL, nullptr);
    ASSERT_NE(window, nullptr);
    // Each rectangle is x, y, width and height in pixels and must read back unchanged through
    // ControlRect.
    constexpr std::array<ControlPlacement, 2> kTable{{
        {IDC_MINI_CAPTURE, {4, 46, 98, 15}},
        {IDC_MINI_CTRL, {1, 1, 13, 16}},
    }};
    PlaceControls(window, kTable, false);
    for (const ControlPlacement& row : kTable) {
        PixelRect r = ControlRect(window, row.controlId);
        EXPECT_EQ(r.x, row.rect.x);
        EXPECT_EQ(r.y, row.rect.y);
        EXPECT_EQ(r.width, row.rect.width);
        EXPECT_EQ(r.height, row.rect.height);
    }
    // An absent control is ignored, and ControlRect reports a width of 0 for it.
    PlaceControl(window, 9999, {1, 2, 3, 4}, false);  // no such control: nothing happens
    EXPECT_EQ(ControlRect(window, 9999).width, 0);

    EnableControl(window, IDC_MINI_SAVE, false);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(window, IDC_MINI_SAVE)));
    EnableControl(window, IDC_MINI_SAVE, true);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(window, IDC_MINI_SAVE)));
    ShowControl(window, IDC_MINI_DIP, false);
    // The control's own WS_VISIBLE bit is read, because IsWindowVisible would also depend on its
    // parents.
    EXPECT_FALSE(::GetWindowLongW(::GetDlgItem(window, IDC_MINI_DIP), GWL_STYLE) & WS_VISIBLE);
    ::DestroyWindow(window);
}

TEST(WindowLayout, OnlyPressesInTheTopStripDrag) {
    RecordingDialog dialog;
    HWND window = dialog.CreateModeless(Module(), IDD_ABOUT, nullptr);
    ASSERT_NE(window, nullptr);
    // With a 22-pixel strip, y = 22 is already the first row below it, so neither press starts a
    // drag.
    EXPECT_FALSE(DragByTopStrip(window, MAKELPARAM(10, 22), 22));
    EXPECT_FALSE(DragByTopStrip(window, MAKELPARAM(10, 40), 22));
    ::DestroyWindow(window);
}

// ---- messages ----

constexpr CodedMessage kNoSpace{L"Error (AVI00002)", L"하드디스크에 저장 공간이 부족합니다.   ",
                                MessageIcon::Exclamation};

TEST(CodedMessages, CaptureRecordsInsteadOfShowing) {
    // While the capture lives, ShowCodedMessage records the message and returns IDOK without
    // showing anything, including for a call made from another thread as here.
    ScopedMessageCapture capture;
    // An arbitrary handle value, only compared for equality.
    HWND owner = reinterpret_cast<HWND>(0x1234);
    std::thread worker([&] { EXPECT_EQ(ShowCodedMessage(owner, kNoSpace), IDOK); });
    worker.join();
    std::vector<ShownMessage> shown = capture.Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].owner, owner);
    EXPECT_EQ(shown[0].caption, L"Error (AVI00002)");
    EXPECT_EQ(shown[0].text, L"하드디스크에 저장 공간이 부족합니다.   ");
    EXPECT_EQ(shown[0].icon, MessageIcon::Exclamation);
}

TEST(CodedMessages, BoxShowsCaptionTextAndOwner) {
    RecordingDialog dialog;
    HWND owner = dialog.CreateModeless(Module(), IDD_ABOUT, nullptr);
    ASSERT_NE(owner, nullptr);
    std::wstring seenText;
    HWND seenOwner = nullptr;
    // Only this thread's windows: a box of a test running beside this one may
    // carry the same caption.
    const DWORD uiThread = ::GetCurrentThreadId();
    // Polls this thread's windows every 10 ms, up to 6000 times, for the box; it reads owner and
    // text before posting IDOK, which ends the box.
    std::thread closer([&] {
        for (int i = 0; i < 6000; ++i) {
            HWND box = FindThreadWindow(uiThread, L"Error (AVI00002)");
            if (box != nullptr) {
                seenOwner = ::GetWindow(box, GW_OWNER);
                wchar_t text[256] = {};
                ::GetDlgItemTextW(box, 0xFFFF, text, 256);
                seenText = text;
                ::PostMessageW(box, WM_COMMAND, IDOK, 0);
                return;
            }
            ::Sleep(10);
        }
    });
    // Shows the box on this thread and waits in its modal loop until the closer posts IDOK.
    EXPECT_EQ(ShowCodedMessage(owner, kNoSpace), IDOK);
    closer.join();
    EXPECT_EQ(seenOwner, owner);
    EXPECT_EQ(seenText, L"하드디스크에 저장 공간이 부족합니다.   ");
    ::DestroyWindow(owner);
}

}  // namespace
}  // namespace zvp::ui
