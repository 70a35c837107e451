// What the control panel and the mini panel decide, free of Win32: which
// command a button queues, which number command a function group sends, which
// indicator and message-strip bitmaps the status words select, and which
// buttons the camera's state leaves usable. The dialogs only carry these
// decisions out on their controls, so the rules are tested natively.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace zvp {

// The function group chosen for the number buttons (ViewerApp::panelFunction).
enum PanelFunction : uint8_t {
    kFunctionNone = 0,
    kFunctionPresetExecute = 1,
    kFunctionPresetSave = 2,
    kFunctionImageSave = 4,
    kFunctionImageRecall = 8,
    kFunctionImageDivide = 16,
};

// The reading a held button puts on the picture while it moves the camera.
enum class HeldReading { None, Zoom, Iris };

// A button that acts while it is held: its start command, and the reading
// that is shown during the motion and for a while after it.
struct HeldButtonRule {
    int controlId;
    uint32_t startCommand;
    HeldReading reading;
};

// The ten press-and-hold buttons of the control panel.
std::span<const HeldButtonRule> ControlPanelHeldButtons();
const HeldButtonRule* FindHeldButton(std::span<const HeldButtonRule> table, int controlId);

// The command every held motion ends with.
uint32_t StopMotionCommand();

// The command a click on a one-shot or toggling control panel button queues,
// with the toggles' parameter taken from the status words as they are now.
// Nothing for buttons that queue no command of their own, and for I E while
// the camera's source is in a state the cycle does not know.
std::optional<uint32_t> ClickCommand(int controlId, uint32_t status1, uint32_t status2);

// The command of number `n` (1 to 8) under a function group; nothing when the
// group takes no number (none chosen, or a preset above 4).
std::optional<uint32_t> NumberCommand(uint8_t panelFunction, int n);

// At USB 1.1 a recall, a divided recall or Free changes the picture format,
// so the reader must send its picture size again.
bool ChangesPictureFormat(uint32_t command);

// The strip hint that asks for a number under a function group (0 for none),
// and whether the group takes the numbers 5 to 8 as well as 1 to 4.
int NumberHint(uint8_t panelFunction);
bool TakesNumbersAboveFour(uint8_t panelFunction);

// Indicators of status word 1: the groups, each a slot that shows one of its
// bitmap controls. A group is redrawn only when its bits changed.
struct Status1Group {
    uint32_t bits;  // the bits of status word 1 the group shows
    std::span<const int> controls;
    // The control shown for a status word; 0 shows none of them.
    int (*choose)(uint32_t status1);
};
std::span<const Status1Group> Status1Groups();

// What status word 2 puts in the indicator row and the message strip.
struct Status2Strip {
    int freezeIndicator;  // 2111 frozen, 2106 not
    int rotation;         // 2114, 2115, 2116, or 0 at 0 degrees
    int memory;           // 2122 recalled, 2123 divided, or 0
};
Status2Strip ChooseStatus2Strip(uint32_t status2);

// Every bitmap the message strip can show above its empty strip.
std::span<const int> MessageStripControls();
// The five number-choice hints.
std::span<const int> NumberHints();

// The enabling rule of status word 2 for one control panel button; true for
// buttons the rule does not govern.
bool EnabledByStatus2(int controlId, uint32_t status2);
// The buttons the rule governs.
std::span<const int> Status2GovernedButtons();
// Bit 11 asks the panel for the recall number.
bool OpensRecallChoice(uint32_t status2);
// The number choice stays open only while the camera shows a stored or
// divided picture that is not a plain recall.
bool KeepsNumberChoice(uint32_t status2);

// The camera controls that a shown still makes useless.
std::span<const int> CameraControls();

}  // namespace zvp
