// PagePrinter: prints the still on one page per copy, at the size and in the
// position chosen in the viewer's own page setup dialog (the system's page
// setup with template 135, a hook for the viewer's controls and a paint hook
// that draws the picture into the page sample), then the print dialog, then
// the print run on the printer it returned.
#pragma once

#include <windows.h>

#include <commdlg.h>

#include <cstdint>

#include "imaging/page_geometry.h"

namespace zvp {

class PagePrinter {
public:
    PagePrinter() = default;
    ~PagePrinter();
    PagePrinter(const PagePrinter&) = delete;
    PagePrinter& operator=(const PagePrinter&) = delete;

    // Shows the page setup and print dialogs owned by `owner` and prints.
    // Returns 1 when the print run was started, 0 when a dialog was
    // cancelled (or could not be shown).
    int PrintStill(HWND owner, const BITMAPINFO& info, const BYTE* bits, int templateId);

    // The dialog hooks, public so that tests can drive them on a dialog of
    // their own.
    static UINT_PTR CALLBACK SetupHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    static UINT_PTR CALLBACK PaintHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // The page setup state between the dialog, its preview and the run.
    int32_t printWidthMm() const { return printWidthMm_; }
    int32_t printHeightMm() const { return printHeightMm_; }
    int printPosition() const { return printPosition_; }
    bool keepAspect() const { return keepAspect_; }
    bool fitToPage() const { return fitToPage_; }
    // Stores the picture the preview draws.
    void SetPicture(const BITMAPINFO& info, const BYTE* bits);

private:
    enum FocusGroup { kMarginGroup, kWidthGroup, kHeightGroup, kGroupCount };

    static PagePrinter* Of(HWND window);
    BOOL ShowPageSetup(HWND owner, int templateId, PAGESETUPDLGW& setup);
    void ForgetPrinter();
    void OnInitDialog(HWND dialog, PAGESETUPDLGW& setup);
    void OnCommand(WORD id, WORD code);
    void OnSizeBoxChange(int changedId);
    void MeasurePreviewFrame();
    void ShowMargins();
    void Refresh();
    void DrawPreview(HDC dc);

    HWND window_ = nullptr;
    int64_t paperWidth_ = 0;  // hundredths of a millimetre
    int64_t paperHeight_ = 0;
    int32_t printWidthMm_ = 0;
    int32_t printHeightMm_ = 0;
    int64_t margins_[4] = {};  // millimetres: left, top, right, bottom
    RECT previewFrame_ = {};   // the page sample's client area, stood upright
    bool keepAspect_ = false;
    bool fitToPage_ = false;
    bool focus_[kGroupCount] = {};
    const BYTE* bits_ = nullptr;
    int printPosition_ = kCentrePosition;
    BITMAPINFO info_ = {};
    // The printer, paper and orientation the user last chose, handed to both
    // dialogs of the next print so that they open with them again.
    HGLOBAL devMode_ = nullptr;
    HGLOBAL devNames_ = nullptr;
};

}  // namespace zvp
