// The Options dialog (dialog 134): shows and edits the four settings kept in
// the registry. Created hidden at start-up, when it loads the settings into
// the application object (creating the key on the first run); shown by the
// main window's "Op." button, when it re-reads them (but not when it only
// reappears with its restored owner); OK saves and hides, Cancel only hides.
#pragma once

#include <windows.h>

#include <shlobj.h>

#include <functional>
#include <string>

#include "app/viewer_app.h"
#include "settings/settings_registry.h"
#include "ui/dialog.h"
#include "ui/win32_handles.h"

class OptionsDialog : public zvp::ui::Dialog {
public:
    // Shows the folder browser owned by `owner`; true with the chosen
    // file-system folder in `folder`, false when nothing was chosen.
    using FolderChooser = std::function<bool(HWND owner, std::wstring& folder)>;

    explicit OptionsDialog(ViewerApp& app, zvp::SettingsLocation location = zvp::SettingsLocation(),
                           FolderChooser chooseFolder = BrowseForQuickSaveFolder);

    // Creates dialog 134 hidden, owned by `owner`, which loads the settings
    // into the application object; returns its window or null.
    HWND Create(HINSTANCE module, HWND owner);

    // The platform's folder browser, rooted at the desktop, file-system
    // folders only, with the Quick Save title. The calling thread is in a
    // single-threaded COM apartment while the browser is up.
    static bool BrowseForQuickSaveFolder(HWND owner, std::wstring& folder);

    // The same with the shell's browse call given, so that tests can see
    // what it is called with and on what kind of thread.
    using ShellBrowse = PIDLIST_ABSOLUTE(WINAPI*)(LPBROWSEINFOW);
    static bool BrowseForQuickSaveFolderUsing(HWND owner, std::wstring& folder, ShellBrowse browse);

protected:
    bool OnInit() override;
    bool OnShowWindow(bool shown, LPARAM status) override;
    bool OnHorizontalScroll(HWND control) override;
    HBRUSH OnCtlColor(HDC dc, HWND control) override;
    bool OnLeftButtonDown(LPARAM position) override;
    bool OnDrawItem(const DRAWITEMSTRUCT& item) override;
    bool OnCommand(int controlId, int notification) override;
    void OnDestroy() override;

private:
    void OnShown();
    void OnOk();
    void OnChangeFolder();
    void ShowSettings(const zvp::Settings& settings);
    void ShowDelaySeconds(uint32_t seconds);
    void Toggle(int checkBoxId);

    ViewerApp& app_;
    zvp::SettingsLocation location_;
    FolderChooser chooseFolder_;
    HINSTANCE module_ = nullptr;
    zvp::ui::ScopedBrush labelBrush_;
    bool reappearingWithOwner_ = false;
};
