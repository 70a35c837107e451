/*
 * Builds and shows the picture's context menu and carries out the chosen command. ShowPictureMenu
 * reads the current state into a PictureState, AppendItems turns the item tree into a popup with
 * checks and greying from LookOf, and TrackPopupMenu returns the chosen id, which
 * RunPictureCommand dispatches. menuOpen is true only while TrackPopupMenu's modal loop runs, so
 * code on the same thread inside that loop can ask PictureMenuOpen.
 */
#include "app/picture_menu.h"

#include <optional>
#include <string>

#include "app/picture_actions.h"
#include "app/picture_clipboard.h"
#include "app/viewer_app.h"
#include "ui/win32_handles.h"

namespace {

// The menu runs its own modal loop on the user-interface thread, which the
// keyboard hook also runs on.
bool menuOpen = false;

// The destructor clears the flag on every way out of the scope.
class MenuOpenFlag {
public:
    MenuOpenFlag() { menuOpen = true; }
    ~MenuOpenFlag() { menuOpen = false; }
    MenuOpenFlag(const MenuOpenFlag&) = delete;
    MenuOpenFlag& operator=(const MenuOpenFlag&) = delete;
};

// Adds `items` to `menu` with their checks and greying; false when the
// system refused a menu or an item.
bool AppendItems(HMENU menu, std::span<const zvp::PictureMenuItem> items,
                 const zvp::PictureState& state) {
    for (const zvp::PictureMenuItem& item : items) {
        // A local copy, because dwTypeData takes a non-const pointer. The menu copies the text, so
        // it only needs to live until InsertMenuItemW returns.
        std::wstring text(item.text);
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_STATE;
        info.fType = MFT_STRING | (item.radio ? MFT_RADIOCHECK : 0);
        info.dwTypeData = text.data();
        if (item.submenu.empty()) {
            const zvp::PictureItemLook look = zvp::LookOf(item.command, state);
            info.fMask |= MIIM_ID;
            // The command's value is the item id that TrackPopupMenu returns and RunPictureCommand
            // casts back.
            info.wID = static_cast<UINT>(item.command);
            info.fState = (look.checked ? MFS_CHECKED : 0u) | (look.greyed ? MFS_GRAYED : 0u);
        } else {
            HMENU submenu = ::CreatePopupMenu();
            if (submenu == nullptr) {
                return false;
            }
            // Recurses for nested submenus. A failed submenu is destroyed here because it is not
            // yet attached to any parent.
            if (!AppendItems(submenu, item.submenu, state)) {
                ::DestroyMenu(submenu);
                return false;
            }
            info.fMask |= MIIM_SUBMENU;
            info.hSubMenu = submenu;
        }
        // The position is the current item count, taken by position (TRUE), so each item goes at
        // the end.
        if (!::InsertMenuItemW(menu, ::GetMenuItemCount(menu), TRUE, &info)) {
            // Once inserted, a submenu is destroyed with its parent; until then it is this
            // function's to free. info is zeroed, so the handle is null for plain items.
            if (info.hSubMenu != nullptr) {
                ::DestroyMenu(info.hSubMenu);
            }
            return false;
        }
    }
    return true;
}

}  // namespace

zvp::PictureState PictureStateOf(ViewerApp& app) {
    zvp::PictureState state;
    state.pictureShown = PictureToCopyExists(app);
    state.mirrorOn = app.mirrorOn != 0;
    state.flipOn = app.flipOn != 0;
    state.penOn = app.penOn != 0;
    state.penColour = static_cast<zvp::PenColour>(app.penColour.load());
    state.drawingEmpty = app.penDrawing.Empty();
    state.recordingOn = app.recordingOn != 0;
    state.recordIntervalSeconds = app.recordIntervalSeconds;
    return state;
}

void RunPictureCommand(ViewerApp& app, LiveServices& live, zvp::PictureCommand command) {
    // Colour and interval commands are families found by lookup, so they are checked before the
    // switch on single commands.
    if (const std::optional<zvp::PenColour> colour = zvp::PenColourOf(command)) {
        ChoosePenColour(app, *colour);
        return;
    }
    if (const std::optional<uint32_t> seconds = zvp::IntervalOf(command)) {
        ChooseRecordInterval(app, *seconds);
        return;
    }
    switch (command) {
        case zvp::PictureCommand::kCopy:
            CopyPictureToClipboard(app);
            return;
        case zvp::PictureCommand::kMirror:
            ToggleMirror(app, live);
            return;
        case zvp::PictureCommand::kFlip:
            ToggleFlip(app, live);
            return;
        case zvp::PictureCommand::kPen:
            TogglePen(app);
            return;
        case zvp::PictureCommand::kClearDrawing:
            ClearDrawing(app, live);
            return;
        default:
            return;
    }
}

void ShowPictureMenu(ViewerApp& app, LiveServices& live, HWND owner, POINT screen) {
    const zvp::ui::ScopedMenu menu(::CreatePopupMenu());
    if (menu.get() == nullptr ||
        !AppendItems(menu.get(), zvp::PictureMenuItems(), PictureStateOf(app))) {
        return;
    }
    UINT chosen = 0;
    {
        const MenuOpenFlag open;
        // Without it, a click elsewhere would not close the menu.
        ::SetForegroundWindow(owner);
        // TPM_RETURNCMD makes the call return the chosen id instead of posting WM_COMMAND. A
        // result of 0 means nothing was chosen.
        chosen = static_cast<UINT>(::TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                                    screen.x, screen.y, 0, owner, nullptr));
    }
    if (chosen != 0) {
        RunPictureCommand(app, live, static_cast<zvp::PictureCommand>(chosen));
    }
}

bool PictureMenuOpen() {
    return menuOpen;
}
