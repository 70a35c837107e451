/*
 * Runs the borderless, skinned Options dialog over the registry settings. OnInit lays out the
 * controls, loads the settings and copies them, along with the stored mirror and flip turns, into
 * the shared ViewerApp. OnShowWindow tells a real opening apart from a reappearance beside a
 * restored owner, and only a real opening re-centres the dialog and reloads the settings. The
 * controls hold the edits until OnOk saves them and copies them to ViewerApp, or Cancel hides the
 * dialog and keeps nothing. Clicks on the printed labels toggle their check boxes. The folder
 * browser runs inside its own COM apartment scope.
 */
#include "settings/options_dialog.h"

#include <commctrl.h>
#include <shlobj.h>
#include <windowsx.h>

#include <array>

#include "resources/resource_ids.h"
#include "settings/options_layout.h"
#include "ui/message_box.h"
#include "ui/skin_painter.h"
#include "ui/window_layout.h"
#include "ui/window_thread.h"

namespace {

using zvp::ui::MessageIcon;

// The first-run text ends in two blanks, the one at OK in one: two messages.
constexpr zvp::ui::CodedMessage kCreateFailed{L"(AWN000020)", L"Registry Open Error!  ",
                                              MessageIcon::Exclamation};
// Differs from kCreateFailed only in its trailing blanks.
constexpr zvp::ui::CodedMessage kSaveFailed{L"(AWN000020)", L"Registry Open Error! ",
                                            MessageIcon::Exclamation};

constexpr wchar_t kBrowseTitle[] = L"빠른 저장(Q-Save) 폴더를 고르세요...";

// The colour of the brush OnCtlColor hands back for every control.
constexpr COLORREF kLabelColour = RGB(0xEE, 0xEE, 0xEE);

// Frees a shell item list on every path.
struct ItemList {
    // Owned by this holder. It stays null when the browser is cancelled, and CoTaskMemFree accepts
    // null.
    PIDLIST_ABSOLUTE items = nullptr;
    ~ItemList() { ::CoTaskMemFree(items); }
};

// The shell's folder browser uses COM objects that need a single-threaded
// apartment on the thread that shows it; the user-interface thread has none
// of its own, so one is entered for the browser's time and left after.
class ApartmentScope {
public:
    // Keeps the result so that only a successful entry is balanced. S_FALSE counts as success,
    // since the thread was already single-threaded and still needs its matching CoUninitialize;
    // RPC_E_CHANGED_MODE leaves the thread as it was.
    ApartmentScope() : entered_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ApartmentScope() {
        if (SUCCEEDED(entered_)) {
            ::CoUninitialize();
        }
    }
    // Copying would let two destructors each call CoUninitialize for one entry.
    ApartmentScope(const ApartmentScope&) = delete;
    ApartmentScope& operator=(const ApartmentScope&) = delete;

private:
    HRESULT entered_;
};

}  // namespace

OptionsDialog::OptionsDialog(ViewerApp& app, zvp::SettingsLocation location,
                             FolderChooser chooseFolder)
    : app_(app), location_(location), chooseFolder_(std::move(chooseFolder)) {}

HWND OptionsDialog::Create(HINSTANCE module, HWND owner) {
    module_ = module;
    return CreateModeless(module, IDD_OPTIONS, owner);
}

// Binds the real shell call; tests use the ...Using form with their own.
bool OptionsDialog::BrowseForQuickSaveFolder(HWND owner, std::wstring& folder) {
    return BrowseForQuickSaveFolderUsing(owner, folder, ::SHBrowseForFolderW);
}

bool OptionsDialog::BrowseForQuickSaveFolderUsing(HWND owner, std::wstring& folder,
                                                  ShellBrowse browse) {
    // Declared first, so it is destroyed last: the item list is freed by CoTaskMemFree while the
    // apartment is still entered.
    const ApartmentScope apartment;
    BROWSEINFOW info{};
    info.hwndOwner = owner;
    info.pidlRoot = nullptr;  // the desktop
    info.lpszTitle = kBrowseTitle;
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    // Null when the user cancels.
    ItemList chosen{browse(&info)};
    if (chosen.items == nullptr) {
        return false;
    }
    std::array<wchar_t, MAX_PATH> path{};
    // Fails for items that have no file-system path. `folder` is then left as it was.
    if (!::SHGetPathFromIDListW(chosen.items, path.data())) {
        return false;
    }
    folder.assign(path.data());
    return true;
}

bool OptionsDialog::OnInit() {
    // Published before anything else, so the application can reach the dialog from here on.
    app_.optionsWindow = window();
    zvp::ui::PlaceControls(window(), zvp::kOptionsPlacements, false);
    // Both grey-label cover pictures start hidden; only the Korean one appears, and only when not
    // at high speed.
    zvp::ui::ShowControl(window(), IDC_OPT_SAFE_GREY_KOREAN, false);
    zvp::ui::ShowControl(window(), IDC_OPT_SAFE_GREY_ENGLISH, false);
    if (!app_.highSpeed) {
        // Safe mode only matters at USB 2.0: its box is greyed out, but the
        // stored value is still shown and saved.
        zvp::ui::EnableControl(window(), IDC_OPT_SAFE_MODE, false);
        zvp::ui::ShowControl(window(), IDC_OPT_SAFE_GREY_KOREAN, true);
    }
    ::SendDlgItemMessageW(window(), IDC_OPT_DELAY, TBM_SETRANGE, TRUE,
                          MAKELPARAM(0, zvp::kOptionsTrackbarMax));
    ::SendDlgItemMessageW(window(), IDC_OPT_DELAY, TBM_SETPAGESIZE, 0, 1);
    // Made once per window and freed in OnDestroy.
    labelBrush_.reset(::CreateSolidBrush(kLabelColour));

    zvp::Settings settings;
    // Even on kCreateFailed, `settings` holds the defaults, so the dialog and ViewerApp still get
    // usable values after the message.
    if (zvp::LoadSettings(location_, zvp::DefaultSettings(), settings) ==
        zvp::SettingsLoad::kCreateFailed) {
        zvp::ui::ShowCodedMessage(window(), kCreateFailed);
    }
    ShowSettings(settings);
    app_.delayTime = settings.delayTime;
    app_.alwaysFull = settings.alwaysFull;
    app_.safeMode = settings.safeMode;
    // Kept beside the settings, though not edited here: read once, at start.
    const zvp::StoredTurns turns = zvp::ReadStoredTurns(location_);
    // ViewerApp keeps these as 1 or 0 rather than bool.
    app_.mirrorOn = turns.mirror ? 1 : 0;
    app_.flipOn = turns.flip ? 1 : 0;
    return true;
}

void OptionsDialog::OnShown() {
    // On a 1920×1080 screen the corner is ((1920 − 410) / 2, (1080 − 366) / 2) = (755, 357).
    const zvp::ScreenPoint corner =
        zvp::CentreOptionsDialog(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    ::MoveWindow(window(), corner.x, corner.y, zvp::kOptionsWidth, zvp::kOptionsHeight, TRUE);
    // Reads the registry again, so edits left behind by an earlier Cancel are replaced by what is
    // stored. Only safeMode is copied into ViewerApp here; delayTime and alwaysFull there change
    // only in OnInit and OnOk.
    const zvp::Settings settings = zvp::ReadSettings(location_, zvp::DefaultSettings());
    ShowSettings(settings);
    app_.safeMode = settings.safeMode;
}

bool OptionsDialog::OnShowWindow(bool shown, LPARAM status) {
    // The flag is raised only for the nested default handling. That handling comes back through
    // this method with status 0, and the flag stops that pass from counting as an opening.
    if (shown && status == SW_PARENTOPENING) {
        // The main window is restored from a minimise. The default handling
        // shows the dialog again through a plain show, which must not count
        // as the user opening it: reloading would throw away the edits the
        // user is in the middle of.
        reappearingWithOwner_ = true;
        ::DefWindowProcW(window(), WM_SHOWWINDOW, TRUE, status);
        reappearingWithOwner_ = false;
        return true;
    }
    // Status 0 means a direct ShowWindow call, which is how the dialog is opened on purpose.
    if (shown && status == 0 && !reappearingWithOwner_) {
        OnShown();
    }
    return false;
}

void OptionsDialog::ShowSettings(const zvp::Settings& settings) {
    ::SetDlgItemTextW(window(), IDC_OPT_FOLDER, settings.quickCap.c_str());
    // The stored milliseconds become whole seconds, so 4500 shows as 4. The same number goes to
    // the label and the trackbar.
    const uint32_t seconds = zvp::DelaySeconds(settings.delayTime);
    ShowDelaySeconds(seconds);
    ::SendDlgItemMessageW(window(), IDC_OPT_DELAY, TBM_SETPOS, TRUE, static_cast<LPARAM>(seconds));
    ::CheckDlgButton(window(), IDC_OPT_ALWAYS_FULL,
                     settings.alwaysFull ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(window(), IDC_OPT_SAFE_MODE, settings.safeMode ? BST_CHECKED : BST_UNCHECKED);
}

void OptionsDialog::ShowDelaySeconds(uint32_t seconds) {
    ::SetDlgItemInt(window(), IDC_OPT_DELAY_VALUE, seconds, FALSE);
}

void OptionsDialog::OnOk() {
    // Text longer than the buffer is cut to fit by GetDlgItemTextW.
    std::array<wchar_t, zvp::kFolderCapacity> folder{};
    ::GetDlgItemTextW(window(), IDC_OPT_FOLDER, folder.data(), static_cast<int>(folder.size()));
    // Read from the number label, not the trackbar. Text that is not an unsigned number reads as
    // 0.
    const UINT seconds = ::GetDlgItemInt(window(), IDC_OPT_DELAY_VALUE, nullptr, FALSE);
    // Fields in order: quickCap, delayTime, alwaysFull, safeMode. The check boxes are stored as 1
    // or 0.
    const zvp::Settings settings{
        folder.data(), zvp::DelayFromSeconds(seconds),
        ::IsDlgButtonChecked(window(), IDC_OPT_ALWAYS_FULL) == BST_CHECKED ? 1u : 0u,
        ::IsDlgButtonChecked(window(), IDC_OPT_SAFE_MODE) == BST_CHECKED ? 1u : 0u};
    // On failure the dialog stays up with the user's edits, and ViewerApp keeps its old values.
    if (!zvp::SaveSettings(location_, settings)) {
        zvp::ui::ShowCodedMessage(window(), kSaveFailed);
        return;
    }
    app_.delayTime = settings.delayTime;
    app_.alwaysFull = settings.alwaysFull;
    app_.safeMode = settings.safeMode;
    // Hidden, not destroyed: the same window is shown again next time.
    zvp::ui::ShowWindowChecked(window(), SW_HIDE);
}

void OptionsDialog::OnChangeFolder() {
    std::wstring folder;
    // An empty chooser or a cancelled browse leaves the text as it was. The folder is saved only
    // at OK.
    if (chooseFolder_ && chooseFolder_(window(), folder)) {
        ::SetDlgItemTextW(window(), IDC_OPT_FOLDER, folder.c_str());
    }
}

// The skin's printed labels stand beside tiny check boxes, so a label click flips the box through
// this method.
void OptionsDialog::Toggle(int checkBoxId) {
    const bool checked = ::IsDlgButtonChecked(window(), checkBoxId) == BST_CHECKED;
    ::CheckDlgButton(window(), checkBoxId, checked ? BST_UNCHECKED : BST_CHECKED);
}

bool OptionsDialog::OnLeftButtonDown(LPARAM lParam) {
    // Passing highSpeed keeps the safe-mode label inert while its box is greyed out.
    switch (zvp::ClassifyOptionsClick(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam),
                                      app_.highSpeed != 0)) {
        case zvp::OptionsClick::kMoveWindow:
            zvp::ui::DragByTopStrip(window(), lParam, zvp::kOptionsDragStrip);
            break;
        case zvp::OptionsClick::kToggleAlwaysFull:
            Toggle(IDC_OPT_ALWAYS_FULL);
            break;
        case zvp::OptionsClick::kToggleSafeMode:
            Toggle(IDC_OPT_SAFE_MODE);
            break;
        case zvp::OptionsClick::kNothing:
            break;
    }
    // Every press counts as handled, including one that hits nothing.
    return true;
}

bool OptionsDialog::OnHorizontalScroll(HWND control) {
    // The delay trackbar is the only horizontal scroller this method handles; any other is left to
    // default handling.
    if (control != Item(IDC_OPT_DELAY)) {
        return false;
    }
    // The seconds label follows the thumb while it is dragged, and OnOk reads the label.
    ShowDelaySeconds(
        static_cast<uint32_t>(::SendDlgItemMessageW(window(), IDC_OPT_DELAY, TBM_GETPOS, 0, 0)));
    return true;
}

HBRUSH OptionsDialog::OnCtlColor(HDC dc, HWND) {
    ::SetBkMode(dc, TRANSPARENT);
    return labelBrush_.get();
}

bool OptionsDialog::OnDrawItem(const DRAWITEMSTRUCT& item) {
    const zvp::ui::SkinBitmaps* skin =
        zvp::ui::FindSkinButton(zvp::kOptionsButtons, static_cast<int>(item.CtlID));
    // Only the OK, Cancel and Change buttons are painted from the skin table; any other
    // owner-drawn item is left unhandled.
    if (skin == nullptr) {
        return false;
    }
    zvp::ui::PaintSkinButton(module_, item, *skin);
    return true;
}

bool OptionsDialog::OnCommand(int controlId, int) {
    switch (controlId) {
        case IDC_OPT_OK:
            OnOk();
            return true;
        case IDC_OPT_CANCEL:
            // Hides without saving. The next real opening reloads the stored values in OnShown.
            zvp::ui::ShowWindowChecked(window(), SW_HIDE);
            return true;
        case IDC_OPT_CHANGE:
            OnChangeFolder();
            return true;
        default:
            return false;
    }
}

void OptionsDialog::OnDestroy() {
    labelBrush_.reset();
}
