// What the panel tests share: a test application object with stand-ins for
// the main window and the filter dialog (their own templates, no behaviour),
// services that record what the panels ask for, and the messages a user's
// press, release and click produce.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/viewer_app.h"
#include "device/panel_services.h"
#include "resources/resource_ids.h"
#include "tests/support/message_pump.h"
#include "tests/support/dialog_driver.h"
#include "ui/dialog.h"

namespace panel_test {

// A window from a template that only exists: its controls can be enabled,
// shown and looked at.
class PlainDialog : public zvp::ui::Dialog {};

// A command word written out from its function and parameter numbers.
constexpr uint32_t W(uint16_t function, uint16_t parameter) {
    return (static_cast<uint32_t>(function) << 16) | parameter;
}

inline HINSTANCE Module() {
    return ::GetModuleHandleW(nullptr);
}

// Records the calls; toggleLive acts as ToggleLive does on the flags.
struct ServiceLog {
    std::vector<std::string> calls;
    bool toggleSucceeds = true;
    ViewerApp* app = nullptr;

    PanelServices Services() {
        PanelServices services;
        services.toggleLive = [this] {
            calls.push_back("toggleLive");
            if (!toggleSucceeds) {
                return false;
            }
            const bool wasLive = app->stillShown == 0;
            app->stillShown = wasLive ? 1 : 0;
            app->liveRunning = wasLive ? 0 : 1;
            return true;
        };
        services.changeView = [this] { calls.push_back("changeView"); };
        services.startSave = [this] { calls.push_back("startSave"); };
        services.startPrint = [this] { calls.push_back("startPrint"); };
        return services;
    }
};

// The command a panel left in the mailbox, taken out as the exchange takes it.
inline std::optional<uint32_t> TakeCommand(ViewerApp& app) {
    if (!app.commandPending) {
        return std::nullopt;
    }
    app.commandPending = 0;
    return app.pendingCommand.load();
}

using test_support::SendDrawItem;

// The system draws a held button selected, and unselected when let go.
inline void Press(HWND panel, int controlId) {
    SendDrawItem(panel, controlId, ODA_SELECT, ODS_SELECTED);
}
inline void Release(HWND panel, int controlId) {
    SendDrawItem(panel, controlId, ODA_SELECT, 0);
}
inline void RepaintHeld(HWND panel, int controlId) {
    SendDrawItem(panel, controlId, ODA_DRAWENTIRE, ODS_SELECTED);
}

inline void Click(HWND panel, int controlId) {
    test_support::SendClick(panel, controlId);
}

inline void FireTimer(HWND window, UINT_PTR timer) {
    ::SendMessageW(window, WM_TIMER, timer, 0);
}

// Whether `timer` runs on `window`. Stops it: use last.
inline bool TimerWasRunning(HWND window, UINT_PTR timer) {
    return ::KillTimer(window, timer) != FALSE;
}

inline bool Enabled(HWND window, int controlId) {
    return ::IsWindowEnabled(::GetDlgItem(window, controlId)) != FALSE;
}

// The control's own visibility flag (the panel itself may be hidden).
inline bool Shown(HWND window, int controlId) {
    return (::GetWindowLongW(::GetDlgItem(window, controlId), GWL_STYLE) & WS_VISIBLE) != 0;
}

using test_support::Pump;
using test_support::PumpFor;

}  // namespace panel_test
