/*
 * Implements the filter dialog's handlers, which write straight into the dip fields of ViewerApp.
 * OnInit places the window, sets the slider ranges, fills sliders and number boxes from the
 * application's values, then hides the sliders. A click on a mode button goes to ChooseMode: it
 * sets the mode byte through DipModeAfter, relights the latch array, enables or disables the
 * histogram box and shows the one slider the mode names. The latches in latched_ are set both by
 * OnDrawItem, when a press is drawn, and by ChooseMode, and Latched reads them back when each
 * button is painted.
 */
#include "imaging/dip_dialog.h"

#include <commctrl.h>
#include <windowsx.h>

#include "imaging/dip_dialog_rules.h"
#include "resources/resource_ids.h"
#include "ui/skin_painter.h"
#include "ui/window_layout.h"
#include "ui/window_thread.h"

namespace {

// Colour of the brush OnCtlColor returns for every control colour request.
constexpr COLORREF kLabelColour = RGB(238, 238, 238);

// The openers: control panel, mini panel, Video Panel.
struct Opener {
    // A pointer to member, so EnableOpeners reads the current handle from the application object
    // on each call rather than a copy taken earlier.
    HWND ViewerApp::*window;
    int controlId;
};
constexpr Opener kOpeners[] = {
    {&ViewerApp::controlPanelWindow, IDC_CP_DIP},
    {&ViewerApp::miniPanelWindow, IDC_MINI_DIP},
    {&ViewerApp::recordWindow, IDC_REC_DIP},
};

// OnInit and Reset hide all three; ChooseMode shows at most one of them.
constexpr int kSliders[] = {IDC_DIP_THRESHOLD, IDC_DIP_ROTATION, IDC_DIP_SHARPNESS_LEVEL};

// None and Unchanged give 0, which ChooseMode takes to mean that no slider is to be shown.
int SliderOf(zvp::DipSlider slider) {
    switch (slider) {
        case zvp::DipSlider::Threshold:
            return IDC_DIP_THRESHOLD;
        case zvp::DipSlider::Rotation:
            return IDC_DIP_ROTATION;
        case zvp::DipSlider::Sharpness:
            return IDC_DIP_SHARPNESS_LEVEL;
        default:
            return 0;
    }
}

}  // namespace

DipDialog::DipDialog(ViewerApp& app) : app_(app) {}

// module_ is stored before the dialog exists so OnInit can find it; if it is still null there,
// OnInit reads it from the window.
HWND DipDialog::Create(HINSTANCE module, HWND owner) {
    module_ = module;
    return CreateModeless(module, IDD_DIP, owner);
}

// Ids outside the button table, and buttons with latchIndex -1 (Normal, Stretching), are never
// latched, so close, Reset and Normal always paint their plain look.
bool DipDialog::Latched(int controlId) const {
    const zvp::DipModeButton* button = zvp::FindDipModeButton(controlId);
    return button != nullptr && button->latchIndex >= 0 && latched_[button->latchIndex];
}

// Only showing changes the openers; on hiding, Close has already set them.
bool DipDialog::OnShowWindow(bool shown, LPARAM) {
    if (shown) {
        EnableOpeners(false);
    }
    return false;
}

// Transparent mode lets label text sit on the shared brush instead of a filled box.
HBRUSH DipDialog::OnCtlColor(HDC dc, HWND) {
    ::SetBkMode(dc, TRANSPARENT);
    return labelBrush_.get();
}

// Every slider sends its scroll here; OnSlider tells them apart by control id.
bool DipDialog::OnHorizontalScroll(HWND control) {
    OnSlider(control);
    return true;
}

bool DipDialog::OnInit() {
    if (module_ == nullptr) {
        module_ = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(window(), GWLP_HINSTANCE));
    }
    // Publishes the window handle in the application object.
    app_.dipWindow = window();
    labelFlag_ = true;
    labelBrush_.reset(::CreateSolidBrush(kLabelColour));
    // The left edge is that of a 975 by 758 area centred on the screen, and the top is 652 pixels
    // below that area's top; on a 1920 by 1080 screen this gives x = 472 and y = 161 + 652 = 813.
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    ::MoveWindow(window(), (screenWidth - 975) / 2, (screenHeight - 758) / 2 + 652, zvp::kDipWidth,
                 zvp::kDipHeight, FALSE);
    // Applies the fixed pixel places from DipLayout to every listed control.
    zvp::ui::PlaceControls(window(), zvp::DipLayout(), true);

    ::SendDlgItemMessageW(window(), IDC_DIP_THRESHOLD, TBM_SETRANGE, TRUE,
                          MAKELPARAM(zvp::kThresholdMin, zvp::kThresholdMax));
    ::SendDlgItemMessageW(window(), IDC_DIP_ROTATION, TBM_SETRANGE, TRUE,
                          MAKELPARAM(0, zvp::kRotationMax));
    ::SendDlgItemMessageW(window(), IDC_DIP_SHARPNESS_LEVEL, TBM_SETRANGE, TRUE,
                          MAKELPARAM(0, zvp::kSharpnessMax));
    SetSlider(IDC_DIP_THRESHOLD, app_.dipThreshold);
    // The rotation slider starts at 180, its middle position, while the rotation box beside it is
    // filled from dipParam1.
    SetSlider(IDC_DIP_ROTATION, 180);
    SetSlider(IDC_DIP_SHARPNESS_LEVEL, static_cast<int>(app_.dipParam2));
    SetBox(IDC_DIP_ROTATION_VALUE, zvp::RotationDegrees(app_.dipParam1));
    SetBox(IDC_DIP_THRESHOLD_VALUE, app_.dipThreshold);
    SetBox(IDC_DIP_SHARPNESS_VALUE, static_cast<int>(app_.dipParam2));
    // The sliders start hidden; a mode button with a slider shows its own.
    for (int slider : kSliders) {
        zvp::ui::ShowControl(window(), slider, false);
    }
    return true;
}

// The threshold range 16 to 251 fits in uint8_t. The rotation box shows the position minus 180, so
// position 270 reads 90.
void DipDialog::OnSlider(HWND slider) {
    const int id = ::GetDlgCtrlID(slider);
    const int position = static_cast<int>(::SendMessageW(slider, TBM_GETPOS, 0, 0));
    switch (id) {
        case IDC_DIP_THRESHOLD:
            app_.dipThreshold = static_cast<uint8_t>(position);
            SetBox(IDC_DIP_THRESHOLD_VALUE, position);
            return;
        case IDC_DIP_ROTATION:
            app_.dipParam1 = static_cast<uint32_t>(position);
            SetBox(IDC_DIP_ROTATION_VALUE, zvp::RotationDegrees(static_cast<uint32_t>(position)));
            return;
        case IDC_DIP_SHARPNESS_LEVEL:
            app_.dipParam2 = static_cast<uint32_t>(position);
            SetBox(IDC_DIP_SHARPNESS_VALUE, position);
            return;
        default:
            return;
    }
}

bool DipDialog::OnLeftButtonDown(LPARAM lParam) {
    // A press that DragByTopStrip takes (the top kDipDragStrip pixels) moves the window and is not
    // tested as a label press.
    if (zvp::ui::DragByTopStrip(window(), lParam, zvp::kDipDragStrip)) {
        return true;
    }
    // The label toggles the check by hand only while labelFlag_ is set and the press is inside x
    // 30 to 82, y 78 to 90. It then updates the mode byte the same way a click on the box does.
    if (!labelFlag_ || !zvp::IsHistogramLabelPress(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) {
        return true;
    }
    const bool checked = ::IsDlgButtonChecked(window(), IDC_DIP_HISTOGRAM) == BST_CHECKED;
    ::CheckDlgButton(window(), IDC_DIP_HISTOGRAM, checked ? BST_UNCHECKED : BST_CHECKED);
    ApplyHistogramBox();
    return true;
}

bool DipDialog::OnDrawItem(const DRAWITEMSTRUCT& item) {
    const int id = static_cast<int>(item.CtlID);
    const zvp::DipModeButton* button = zvp::FindDipModeButton(id);
    // Pressing a latching button lights it and puts the others out; Normal
    // and Reset put them all out.
    if (item.itemState & ODS_SELECTED) {
        if (button != nullptr && button->latchIndex >= 0) {
            latched_.fill(false);
            latched_[button->latchIndex] = true;
        } else if (id == IDC_DIP_NORMAL || id == IDC_DIP_RESET) {
            latched_.fill(false);
        }
    }
    zvp::ui::SkinBitmaps skin;
    if (button != nullptr) {
        skin = button->skin;
    } else if (id == IDC_DIP_CLOSE) {
        skin = zvp::DipCloseSkin();
    } else if (id == IDC_DIP_RESET) {
        skin = zvp::DipResetSkin();
    } else {
        // Owner-drawn controls that have no skin are left unpainted.
        return true;
    }
    // Reads the latches after the update above, so a press that has just been drawn paints in the
    // latched look.
    zvp::ui::PaintSkinButton(module_, item, skin, Latched(id));
    return true;
}

void DipDialog::OnClick(int controlId) {
    // Mode buttons are recognised through the table first, Stretching included; other ids are
    // handled by the switch below.
    if (zvp::FindDipModeButton(controlId) != nullptr) {
        ChooseMode(controlId);
        return;
    }
    switch (controlId) {
        case IDC_DIP_HISTOGRAM:
            ApplyHistogramBox();
            return;
        case IDC_DIP_RESET:
            Reset();
            return;
        case IDC_DIP_CLOSE:
            Close();
            return;
        default:
            return;
    }
}

void DipDialog::ChooseMode(int controlId) {
    // Dereferenced without a check; OnClick calls this only for ids it found in the table.
    const zvp::DipModeButton& button = *zvp::FindDipModeButton(controlId);
    // Normal and B/W keep the current histogram bit: with mode 144, B/W gives 64 | 16 = 80. Every
    // other button sets its bare mode, and none of those modes has bit 16.
    app_.dipMode = zvp::DipModeAfter(button, app_.dipMode);
    // Stretching (Unchanged) skips the latch and slider handling and reaches only the histogram
    // step.
    const bool stretching = button.slider == zvp::DipSlider::Unchanged;
    if (!stretching) {
        // The press normally lit the button already; a click that came
        // without a drawn press (keyboard, or a press the system drew before
        // the dialog was active) lights it here, so the chosen mode always shows.
        latched_.fill(false);
        if (button.latchIndex >= 0) {
            latched_[button.latchIndex] = true;
        }
        ::InvalidateRect(Item(controlId), nullptr, FALSE);
        // Switching a button off and on again makes it repaint in its normal
        // look, its latch having just been put out by the press.
        for (const zvp::DipModeButton& other : zvp::DipModeButtons()) {
            if (other.controlId != controlId && other.slider != zvp::DipSlider::Unchanged) {
                zvp::ui::EnableControl(window(), other.controlId, false);
                zvp::ui::EnableControl(window(), other.controlId, true);
            }
        }
    }
    // CheckDlgButton sends no click, so unchecking here does not call ApplyHistogramBox. The mode
    // byte of these buttons has no histogram bit already.
    if (zvp::DipAllowsHistogram(button)) {
        zvp::ui::EnableControl(window(), IDC_DIP_HISTOGRAM, true);
        labelFlag_ = true;
    } else {
        ::CheckDlgButton(window(), IDC_DIP_HISTOGRAM, BST_UNCHECKED);
        zvp::ui::EnableControl(window(), IDC_DIP_HISTOGRAM, false);
        labelFlag_ = false;
    }
    if (stretching) {
        return;
    }
    const int shown = SliderOf(button.slider);
    for (int slider : kSliders) {
        if (slider == shown) {
            continue;
        }
        zvp::ui::ShowControl(window(), slider, false);
        // With no slider to show (Normal, B/W, Negative, Edge, Emboss), the other sliders are only
        // hidden, not disabled.
        if (shown != 0) {
            zvp::ui::EnableControl(window(), slider, false);
        }
    }
    // The shown slider gets the focus, so the arrow keys move it at once.
    if (shown != 0) {
        zvp::ui::EnableControl(window(), shown, true);
        zvp::ui::ShowControl(window(), shown, true);
        ::SetFocus(Item(shown));
    }
}

// Sets or clears bit 16 in any mode: checking gives 128 to 144, unchecking gives 80 to 64.
void DipDialog::ApplyHistogramBox() {
    const bool checked = ::IsDlgButtonChecked(window(), IDC_DIP_HISTOGRAM) == BST_CHECKED;
    const uint8_t mode = app_.dipMode;
    app_.dipMode = static_cast<uint8_t>(checked ? (mode | zvp::kDipHistogramBit)
                                                : (mode & ~zvp::kDipHistogramBit));
}

// The latches were put out when the Reset press was drawn in OnDrawItem; the invalidation below
// repaints every mode button in its plain look.
void DipDialog::Reset() {
    const zvp::DipDefaults defaults;
    app_.dipMode = defaults.mode;
    app_.dipThreshold = defaults.threshold;
    app_.dipParam1 = defaults.rotation;
    app_.dipParam2 = defaults.sharpness;
    SetSlider(IDC_DIP_THRESHOLD, defaults.threshold);
    SetSlider(IDC_DIP_ROTATION, static_cast<int>(defaults.rotation));
    SetSlider(IDC_DIP_SHARPNESS_LEVEL, static_cast<int>(defaults.sharpness));
    SetBox(IDC_DIP_THRESHOLD_VALUE, defaults.threshold);
    SetBox(IDC_DIP_ROTATION_VALUE, zvp::RotationDegrees(defaults.rotation));
    SetBox(IDC_DIP_SHARPNESS_VALUE, static_cast<int>(defaults.sharpness));
    for (const zvp::DipModeButton& button : zvp::DipModeButtons()) {
        ::InvalidateRect(Item(button.controlId), nullptr, FALSE);
    }
    // The default mode 128 has no histogram bit already; unchecking keeps the box in step with it.
    if (::IsDlgButtonChecked(window(), IDC_DIP_HISTOGRAM) == BST_CHECKED) {
        ::CheckDlgButton(window(), IDC_DIP_HISTOGRAM, BST_UNCHECKED);
        ApplyHistogramBox();
    }
    for (int slider : kSliders) {
        zvp::ui::ShowControl(window(), slider, false);
    }
}

// At full speed the filters are not offered, so the openers stay off; while
// a still is shown they stay off until live resumes (the live switch turns
// them on again).
void DipDialog::Close() {
    // With high speed and no still shown, the openers are enabled; without high speed they are
    // disabled; with high speed and a still shown they are left as they are.
    if (app_.highSpeed && !app_.stillShown) {
        EnableOpeners(true);
    } else if (!app_.highSpeed) {
        EnableOpeners(false);
    }
    zvp::ui::ShowWindowChecked(window(), SW_HIDE);
}

void DipDialog::EnableOpeners(bool enabled) {
    for (const Opener& opener : kOpeners) {
        zvp::ui::EnableControl(app_.*opener.window, opener.controlId, enabled);
    }
}

// The signed flag (TRUE) makes negative degrees, such as -180, show with a minus sign.
void DipDialog::SetBox(int controlId, int value) {
    ::SetDlgItemInt(window(), controlId, static_cast<UINT>(value), TRUE);
}

// The TRUE argument redraws the slider at its new position.
void DipDialog::SetSlider(int controlId, int position) {
    ::SendDlgItemMessageW(window(), controlId, TBM_SETPOS, TRUE, position);
}
