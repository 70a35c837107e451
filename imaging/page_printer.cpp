#include "imaging/page_printer.h"

#include <commdlg.h>
#include <dlgs.h>

#include <algorithm>

#include "imaging/print_run.h"
#include "resources/resource_ids.h"
#include "ui/program_messages.h"
#include "ui/skin_painter.h"
#include "ui/window_layout.h"
#include "ui/window_thread.h"

namespace zvp {

namespace {

constexpr wchar_t kPrinterProperty[] = L"ZvpPagePrinter";

// Posted by the hook's initialisation to itself: some page setup dialogs
// fill their margin boxes only after their hook has initialised, so the
// opening margins are written again once the dialog is ready.
using ui::kApplyOpeningMarginsMessage;

// Hundredths of a millimetre, the page setup hook and template, the paint hook.
constexpr DWORD kPageSetupFlags = PSD_INHUNDREDTHSOFMILLIMETERS | PSD_ENABLEPAGESETUPHOOK |
                                  PSD_ENABLEPAGESETUPTEMPLATE | PSD_ENABLEPAGEPAINTHOOK;
static_assert(kPageSetupFlags == 0x4A008);

constexpr int kMarginBoxes[4] = {edt4, edt5, edt6, edt7};  // left, top, right, bottom
static_assert(edt4 == 1155 && edt7 == 1158 && rct1 == 1080);

// Position buttons 2091 to 2099: normal and pressed looks.
constexpr ui::SkinBitmaps kPositionSkins[9] = {
    {.normal = IDB_PS_POSITION1, .pressed = IDB_PS_POSITION1_PRESSED},
    {.normal = IDB_PS_POSITION2, .pressed = IDB_PS_POSITION2_PRESSED},
    {.normal = IDB_PS_POSITION3, .pressed = IDB_PS_POSITION3_PRESSED},
    {.normal = IDB_PS_POSITION4, .pressed = IDB_PS_POSITION4_PRESSED},
    {.normal = IDB_PS_POSITION5, .pressed = IDB_PS_POSITION5_PRESSED},
    {.normal = IDB_PS_POSITION6, .pressed = IDB_PS_POSITION6_PRESSED},
    {.normal = IDB_PS_POSITION7, .pressed = IDB_PS_POSITION7_PRESSED},
    {.normal = IDB_PS_POSITION8, .pressed = IDB_PS_POSITION8_PRESSED},
    {.normal = IDB_PS_POSITION9, .pressed = IDB_PS_POSITION9_PRESSED},
};

HINSTANCE ModuleOf(HWND owner) {
    if (owner != nullptr) {
        return reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(owner, GWLP_HINSTANCE));
    }
    return ::GetModuleHandleW(nullptr);
}

}  // namespace

void PagePrinter::SetPicture(const BITMAPINFO& info, const BYTE* bits) {
    info_ = info;
    bits_ = bits;
}

PagePrinter::~PagePrinter() {
    ForgetPrinter();
}

void PagePrinter::ForgetPrinter() {
    if (devMode_ != nullptr) {
        ::GlobalFree(devMode_);
        devMode_ = nullptr;
    }
    if (devNames_ != nullptr) {
        ::GlobalFree(devNames_);
        devNames_ = nullptr;
    }
}

BOOL PagePrinter::ShowPageSetup(HWND owner, int templateId, PAGESETUPDLGW& setup) {
    // The first print lets the dialog make the device mode and device names
    // blocks from the default printer; later prints hand back the ones the
    // user chose last, so a printer, paper or orientation chosen once stays.
    setup = {};
    setup.lStructSize = sizeof(setup);
    setup.hwndOwner = owner;
    setup.hDevMode = devMode_;
    setup.hDevNames = devNames_;
    setup.Flags = kPageSetupFlags;
    setup.hInstance = ModuleOf(owner);
    setup.lCustData = reinterpret_cast<LPARAM>(this);
    setup.lpfnPageSetupHook = SetupHook;
    setup.lpfnPagePaintHook = PaintHook;
    setup.lpPageSetupTemplateName = MAKEINTRESOURCEW(templateId);
    const BOOL chosen = ::PageSetupDlgW(&setup);
    // The dialogs reallocate the blocks they are given (or free what they
    // replace), so what they hand back is all there is to keep.
    devMode_ = setup.hDevMode;
    devNames_ = setup.hDevNames;
    return chosen;
}

int PagePrinter::PrintStill(HWND owner, const BITMAPINFO& info, const BYTE* bits, int templateId) {
    SetPicture(info, bits);

    PAGESETUPDLGW setup{};
    BOOL chosen = ShowPageSetup(owner, templateId, setup);
    if (!chosen && ::CommDlgExtendedError() != 0 && devNames_ != nullptr) {
        // The printer chosen last may be gone: start again from the default.
        ForgetPrinter();
        chosen = ShowPageSetup(owner, templateId, setup);
    }
    window_ = nullptr;
    if (!chosen) {
        return 0;
    }

    PRINTDLGW print{};
    print.lStructSize = sizeof(print);
    print.hwndOwner = owner;
    print.hDevMode = devMode_;
    print.hDevNames = devNames_;
    print.Flags = PD_RETURNDC;
    print.hInstance = ModuleOf(owner);
    const BOOL printing = ::PrintDlgW(&print);
    devMode_ = print.hDevMode;
    devNames_ = print.hDevNames;
    if (!printing || print.hDC == nullptr) {
        if (print.hDC != nullptr) {
            ::DeleteDC(print.hDC);
        }
        return 0;
    }

    GdiPrintDevice device(print.hDC);
    const PrintJob job{setup.ptPaperSize.x, setup.ptPaperSize.y, setup.rtMargin, printWidthMm_,
                       printHeightMm_,      printPosition_,      print.nCopies};
    RunPrintJob(device, job, info_, bits_);
    return 1;
}

PagePrinter* PagePrinter::Of(HWND window) {
    return static_cast<PagePrinter*>(::GetPropW(::GetAncestor(window, GA_ROOT), kPrinterProperty));
}

void PagePrinter::OnInitDialog(HWND dialog, PAGESETUPDLGW& setup) {
    window_ = dialog;
    ::SetPropW(dialog, kPrinterProperty, this);
    keepAspect_ = true;
    fitToPage_ = true;
    paperWidth_ = setup.ptPaperSize.x;
    paperHeight_ = setup.ptPaperSize.y;
    // The boxes show millimetres; the record keeps what the dialog reads
    // back from them when it closes.
    setup.rtMargin = {kDefaultMarginMm, kDefaultMarginMm, kDefaultMarginMm, kDefaultMarginMm};
    for (int side = 0; side < 4; ++side) {
        margins_[side] = kDefaultMarginMm;
    }
    for (bool& focused : focus_) {
        focused = false;
    }
    MeasurePreviewFrame();
    ShowMargins();
    ::PostMessageW(dialog, kApplyOpeningMarginsMessage, 0, 0);
    ::SetDlgItemInt(dialog, IDC_PS_WIDTH, kDefaultPrintWidthMm, FALSE);
    ::SetDlgItemInt(dialog, IDC_PS_HEIGHT, kDefaultPrintHeightMm, FALSE);
    ::CheckDlgButton(dialog, IDC_PS_KEEP_ASPECT, keepAspect_ ? BST_CHECKED : BST_UNCHECKED);
    ::CheckRadioButton(dialog, IDC_PS_FIT, IDC_PS_SPECIFIED, IDC_PS_FIT);
    zvp::ui::EnableControl(dialog, IDC_PS_WIDTH, false);
    zvp::ui::EnableControl(dialog, IDC_PS_HEIGHT, false);
}

void PagePrinter::MeasurePreviewFrame() {
    // The preview lays landscape paper along the long side of a frame it
    // takes upright. Some dialogs reshape the sample to the paper once they
    // have opened and on each turn of the paper, so the frame is measured at
    // every paint, and stood upright for landscape paper so that the picture
    // stays inside the sample whatever its shape.
    RECT client{};
    ::GetClientRect(::GetDlgItem(window_, rct1), &client);
    const LONG width = client.right - client.left;
    const LONG height = client.bottom - client.top;
    const bool landscape = paperWidth_ > 0 && paperWidth_ >= paperHeight_;
    previewFrame_ = landscape ? RECT{0, 0, std::min(width, height), std::max(width, height)}
                              : RECT{0, 0, width, height};
}

void PagePrinter::ShowMargins() {
    for (int side = 0; side < 4; ++side) {
        ::SetDlgItemInt(window_, kMarginBoxes[side], static_cast<UINT>(margins_[side]), FALSE);
    }
}

void PagePrinter::Refresh() {
    // Writing the left margin box's own text back makes the dialog redraw its
    // page sample, which runs the preview again; the sample is invalidated
    // too for dialogs that redraw only on their own changes.
    wchar_t text[32] = {};
    ::GetDlgItemTextW(window_, edt4, text, 32);
    ::SetDlgItemTextW(window_, edt4, text);
    ::InvalidateRect(::GetDlgItem(window_, rct1), nullptr, TRUE);
}

void PagePrinter::OnSizeBoxChange(int changedId) {
    if (keepAspect_) {
        const int64_t value = ::GetDlgItemInt(window_, changedId, nullptr, FALSE);
        if (changedId == IDC_PS_WIDTH) {
            ::SetDlgItemInt(window_, IDC_PS_HEIGHT, static_cast<UINT>(AspectHeightForWidth(value)),
                            FALSE);
        } else {
            ::SetDlgItemInt(window_, IDC_PS_WIDTH, static_cast<UINT>(AspectWidthForHeight(value)),
                            FALSE);
        }
    }
    Refresh();
}

void PagePrinter::OnCommand(WORD id, WORD code) {
    if (id >= IDC_PS_POSITION1 && id <= IDC_PS_POSITION9) {
        printPosition_ = id - IDC_PS_POSITION1 + kFirstPosition;
        Refresh();
        return;
    }
    for (int side = 0; side < 4; ++side) {
        if (id != kMarginBoxes[side]) {
            continue;
        }
        if (code == EN_SETFOCUS || code == EN_KILLFOCUS) {
            focus_[kMarginGroup] = code == EN_SETFOCUS;
        } else if (code == EN_CHANGE && focus_[kMarginGroup]) {
            margins_[side] = ::GetDlgItemInt(window_, id, nullptr, FALSE);
        }
        return;
    }
    switch (id) {
        case IDC_PS_FIT:
        case IDC_PS_SPECIFIED:
            fitToPage_ = id == IDC_PS_FIT;
            zvp::ui::EnableControl(window_, IDC_PS_WIDTH, !fitToPage_);
            zvp::ui::EnableControl(window_, IDC_PS_HEIGHT, !fitToPage_);
            Refresh();
            break;
        case IDC_PS_KEEP_ASPECT:
            keepAspect_ = ::IsDlgButtonChecked(window_, IDC_PS_KEEP_ASPECT) == BST_CHECKED;
            // The aspect changes the picture's size, and the print takes the
            // size the last preview computed: both follow the box at once.
            Refresh();
            break;
        case IDC_PS_WIDTH:
        case IDC_PS_HEIGHT: {
            bool& focused = focus_[id == IDC_PS_WIDTH ? kWidthGroup : kHeightGroup];
            if (code == EN_SETFOCUS || code == EN_KILLFOCUS) {
                focused = code == EN_SETFOCUS;
            } else if (code == EN_CHANGE && focused) {
                OnSizeBoxChange(id);
            }
            break;
        }
        default:
            break;
    }
}

void PagePrinter::DrawPreview(HDC dc) {
    const int64_t width =
        fitToPage_ ? 0
                   : static_cast<int64_t>(::GetDlgItemInt(window_, IDC_PS_WIDTH, nullptr, FALSE));
    const int64_t height =
        fitToPage_ ? 0
                   : static_cast<int64_t>(::GetDlgItemInt(window_, IDC_PS_HEIGHT, nullptr, FALSE));
    const PageSetupInput in{paperWidth_,
                            paperHeight_,
                            margins_[0],
                            margins_[1],
                            margins_[2],
                            margins_[3],
                            fitToPage_,
                            keepAspect_,
                            width,
                            height,
                            printPosition_,
                            previewFrame_.right - previewFrame_.left,
                            previewFrame_.bottom - previewFrame_.top};
    PreviewGeometry g{};
    if (!ComputePreview(in, g)) {
        return;
    }
    printWidthMm_ = g.printWidthMm;
    printHeightMm_ = g.printHeightMm;
    if (bits_ == nullptr) {
        return;
    }
    const BITMAPINFO header = RebuiltHeader(info_.bmiHeader.biWidth, info_.bmiHeader.biHeight);
    ::SetStretchBltMode(dc, COLORONCOLOR);
    ::StretchDIBits(dc, g.drawX, g.drawY, g.drawWidth, g.drawHeight, 0, 0, header.bmiHeader.biWidth,
                    header.bmiHeader.biHeight, bits_, &header, DIB_RGB_COLORS, SRCCOPY);
}

UINT_PTR CALLBACK PagePrinter::SetupHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* setup = reinterpret_cast<PAGESETUPDLGW*>(lParam);
        reinterpret_cast<PagePrinter*>(setup->lCustData)->OnInitDialog(dialog, *setup);
        return TRUE;
    }
    PagePrinter* printer = Of(dialog);
    if (printer == nullptr) {
        return FALSE;
    }
    switch (message) {
        case kApplyOpeningMarginsMessage:
            printer->ShowMargins();
            return TRUE;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            const int id = static_cast<int>(item->CtlID);
            if (id < IDC_PS_POSITION1 || id > IDC_PS_POSITION9) {
                return FALSE;
            }
            ui::PaintSkinButton(
                reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(dialog, GWLP_HINSTANCE)), *item,
                kPositionSkins[id - IDC_PS_POSITION1]);
            return TRUE;
        }
        case WM_COMMAND:
            printer->OnCommand(LOWORD(wParam), HIWORD(wParam));
            // The dialog goes on with its own handling of its own controls.
            return FALSE;
        case WM_DESTROY:
            ::RemovePropW(dialog, kPrinterProperty);
            return FALSE;
        default:
            return FALSE;
    }
}

UINT_PTR CALLBACK PagePrinter::PaintHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PSD_PAGESETUPDLG: {
            const auto* setup = reinterpret_cast<const PAGESETUPDLGW*>(lParam);
            auto* printer = reinterpret_cast<PagePrinter*>(setup->lCustData);
            printer->paperWidth_ = setup->ptPaperSize.x;
            printer->paperHeight_ = setup->ptPaperSize.y;
            if (printer->window_ != nullptr) {
                printer->MeasurePreviewFrame();
            }
            return 0;
        }
        case WM_PSD_MARGINRECT:
            if (PagePrinter* printer = Of(window)) {
                const HDC dc = reinterpret_cast<HDC>(wParam);
                printer->DrawPreview(dc);
                // The dialog goes on to draw the margin line with a Rectangle
                // call; a hollow brush keeps it from painting over the picture.
                ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
            }
            return 0;
        case WM_PSD_GREEKTEXTRECT:
            return 1;  // no sample text over the picture
        default:
            return 0;
    }
}

}  // namespace zvp
