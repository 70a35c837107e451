// The hook procedures are thin: the decisions are the rules of view_rules.h,
// made on a snapshot of the application's flags; what is left here is
// carrying them out on the windows.
#include "app/input_hooks.h"

#include <optional>

#include "app/key_target.h"
#include "app/live_control.h"
#include "app/picture_menu.h"
#include "app/still_operations.h"
#include "app/view_change.h"
#include "app/view_rules.h"
#include "device/control_panel.h"
#include "device/mini_panel.h"
#include "device/panel_services.h"
#include "ui/program_messages.h"
#include "ui/window_thread.h"

namespace {

// The hooks run on the user-interface thread of the one program; a hook
// procedure has no data of its own, so what it acts on is kept here while the
// hooks are installed.
ViewerApp* hookedApp = nullptr;
// Set before hookedApp and reset after it is cleared, so a hook that finds hookedApp non-null also
// finds its targets.
std::optional<InputHookTargets> hookTargets;
// Keeps the mouse decision state from one hook call to the next.
zvp::MouseWatch mouseWatch;

using zvp::ui::kMiniHideTimer;

// Only these keys make KeyboardStateOf take the picture's state.
bool IsPictureKey(uint32_t key) {
    return key == zvp::kKeyCopy || key == zvp::kKeyMirror || key == zvp::kKeyFlip ||
           key == zvp::kKeyPen || key == zvp::kKeyDelete;
}

// The keys the hook may keep from a window; others never need the windows
// looked at.
bool IsShortcutKey(uint32_t key) {
    return key == zvp::kKeyEnter || key == zvp::kKeyEscape || key == zvp::kKeySpace ||
           key == zvp::kKeyF2 || IsPictureKey(key);
}

// A negative GetKeyState value means the key is held; Alt also counts when the key data carries
// its flag bit.
zvp::KeyboardState KeyboardStateOf(ViewerApp& app, uint32_t key, uint32_t keyData) {
    zvp::KeyboardState state;
    state.altHeld = (keyData & zvp::kKeyDataAltHeld) != 0 || ::GetKeyState(VK_MENU) < 0;
    state.ctrlHeld = ::GetKeyState(VK_CONTROL) < 0;
    state.shiftHeld = ::GetKeyState(VK_SHIFT) < 0;
    state.liveRunning = app.liveRunning != 0;
    state.stillShown = app.stillShown != 0;
    state.saveBusy = app.saveBusy != 0;
    state.printBusy = app.printBusy != 0;
    state.recordPanelShown = app.recordPanelShown != 0;
    state.recordingOn = app.recordingOn != 0;
    state.swallowSpace = app.swallowSpace != 0;
    // The window and dialog lookups run only for shortcut keys, so every other key skips them.
    if (IsShortcutKey(key)) {
        // While the picture's menu is open, its own loop takes the keys.
        state.toSkinnedWindow = !PictureMenuOpen() && KeyGoesToSkinnedWindow(app);
        state.modalOpen = ModalDialogOpen(app);
    }
    if (IsPictureKey(key)) {
        state.picture = PictureStateOf(app);
    }
    return state;
}

// The requested view is stored before ChangeView runs, and the callback it gets toggles live
// through the hook targets.
void RequestView(ViewerApp& app, uint8_t view) {
    app.requestedViewMode = view;
    ChangeView(app, [&app] { return ToggleLive(app, hookTargets->live); });
}

// Esc on a still: the visible panel's switch goes to the still side first,
// then live resumes and both panels follow it.
void ResumeLive(ViewerApp& app) {
    // The mini panel's switch is set when it is the only panel shown; otherwise the control
    // panel's, if its window exists.
    if (app.miniPanelShown && !app.controlPanelShown) {
        if (app.miniPanelWindow != nullptr) {
            hookTargets->miniPanel.ShowLiveState(false);
        }
    } else if (app.controlPanelWindow != nullptr) {
        hookTargets->controlPanel.ShowLiveState(false);
    }
    ToggleLive(app, hookTargets->live);
}

// The five picture commands share one path through PictureCommandOf; None does nothing.
void Carry(ViewerApp& app, zvp::KeyCommand command) {
    switch (command) {
        case zvp::KeyCommand::ScreenView:
            RequestView(app, kViewScreen);
            return;
        case zvp::KeyCommand::HalfView:
            RequestView(app, kViewHalf);
            return;
        case zvp::KeyCommand::ResumeLive:
            ResumeLive(app);
            return;
        case zvp::KeyCommand::QuickSave:
            QuickSave(app, hookTargets->live);
            return;
        case zvp::KeyCommand::CopyPicture:
        case zvp::KeyCommand::ToggleMirror:
        case zvp::KeyCommand::ToggleFlip:
        case zvp::KeyCommand::TogglePen:
        case zvp::KeyCommand::ClearDrawing:
            RunPictureCommand(app, hookTargets->live, *zvp::PictureCommandOf(command));
            return;
        case zvp::KeyCommand::None:
            return;
    }
}

LRESULT CALLBACK KeyboardHook(int code, WPARAM wParam, LPARAM lParam) {
    // Negative codes go straight to the next hook. Otherwise the decided command is carried out
    // before the key is either kept from the window or passed on.
    if (code >= 0 && hookedApp != nullptr) {
        const auto key = static_cast<uint32_t>(wParam);
        const auto keyData = static_cast<uint32_t>(lParam);
        const zvp::KeyDecision decision =
            zvp::DecideKey(code, key, keyData, KeyboardStateOf(*hookedApp, key, keyData));
        Carry(*hookedApp, decision.command);
        if (decision.discard) {
            // A nonzero return keeps the key from reaching the window.
            return 1;
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// Only the three messages the mouse watch tells apart are mapped; every other mouse message
// becomes Other.
zvp::MouseEvent MouseEventOf(WPARAM message) {
    switch (message) {
        case WM_MOUSEMOVE:
            return zvp::MouseEvent::Move;
        case WM_LBUTTONDOWN:
            return zvp::MouseEvent::LeftDown;
        case WM_LBUTTONUP:
            return zvp::MouseEvent::LeftUp;
        default:
            return zvp::MouseEvent::Other;
    }
}

void ShowMiniPanel(ViewerApp& app, bool armHideTimer) {
    // The flag is set even when the window does not exist yet.
    app.miniPanelShown = 1;
    if (app.miniPanelWindow == nullptr) {
        return;
    }
    zvp::ui::ShowWindowChecked(app.miniPanelWindow, SW_SHOW);
    // Any running hide timer is stopped first, so with armHideTimer false the panel stays up with
    // no timer.
    zvp::ui::StopWindowTimer(app.miniPanelWindow, kMiniHideTimer);
    if (armHideTimer) {
        RestartMiniPanelHideTimer(app);
    }
}

LRESULT CALLBACK MouseHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code >= 0 && hookedApp != nullptr) {
        ViewerApp& app = *hookedApp;
        // For WH_MOUSE, lParam points to a MOUSEHOOKSTRUCT whose pt holds screen coordinates.
        const auto& event = *reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
        const zvp::MouseState state{.screenView = app.viewMode == kViewScreen,
                                    .controlPanelShown = app.controlPanelShown != 0,
                                    .stillShown = app.stillShown != 0,
                                    .delayTime = app.delayTime};
        const zvp::MouseDecision decision =
            mouseWatch.Decide(code, MouseEventOf(wParam), event.pt.x, event.pt.y, state);
        if (decision.showMiniPanel) {
            ShowMiniPanel(app, decision.armHideTimer);
        }
    }
    // The mouse message is always passed on; this hook only watches.
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

// Both are thread hooks on the calling thread, so this must run on the user-interface thread whose
// input they watch.
void InstallInputHooks(ViewerApp& app, const InputHookTargets& targets) {
    hookTargets.emplace(targets);
    hookedApp = &app;
    const DWORD thread = ::GetCurrentThreadId();
    // The handles are kept in app so RemoveInputHooks can undo them; a failed install leaves null,
    // which RemoveInputHooks skips.
    app.keyboardHook = ::SetWindowsHookExW(WH_KEYBOARD, KeyboardHook, nullptr, thread);
    app.mouseHook = ::SetWindowsHookExW(WH_MOUSE, MouseHook, nullptr, thread);
}

void RemoveInputHooks(ViewerApp& app) {
    if (app.keyboardHook) {
        ::UnhookWindowsHookEx(app.keyboardHook);
        app.keyboardHook = nullptr;
    }
    if (app.mouseHook) {
        ::UnhookWindowsHookEx(app.mouseHook);
        app.mouseHook = nullptr;
    }
    // hookedApp is cleared before the targets, so a hook never reaches targets after the reset.
    hookedApp = nullptr;
    hookTargets.reset();
}
