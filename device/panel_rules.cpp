/*
 * Turns control panel presses and the camera's two status words into choices. It decides which
 * command word a held or clicked button sends, which number buttons a panel function accepts,
 * which indicator of each status-1 group and which strip text to show, and which buttons status
 * word 2 leaves usable. Everything here is a compile-time table or a pure function of the words
 * passed in, and nothing keeps state, so callers must pass the latest status words on each call.
 * Lookups by control id are linear scans of small arrays that stop at the first match.
 */
#include "device/panel_rules.h"

#include <array>

#include "device/camera_commands.h"
#include "resources/resource_ids.h"

namespace zvp {
namespace {

// A constexpr shorthand for CommandWord, so the tables below are built at compile time.
constexpr uint32_t Word(CameraFunction function, uint16_t parameter) {
    return CommandWord(function, parameter);
}

// Buttons come in pairs on one camera function: kParamGo for one direction and kParamBack for the
// other. For example, Tele is Zoom with Go and Wide is Zoom with Back. The third field names the
// reading tied to the button; focus and the gains have none. An id must appear only once, because
// FindHeldButton returns the first match.
constexpr std::array kHeldButtons{
    HeldButtonRule{IDC_CP_TELE, Word(CameraFunction::Zoom, kParamGo), HeldReading::Zoom},
    HeldButtonRule{IDC_CP_WIDE, Word(CameraFunction::Zoom, kParamBack), HeldReading::Zoom},
    HeldButtonRule{IDC_CP_FAR, Word(CameraFunction::Focus, kParamGo), HeldReading::None},
    HeldButtonRule{IDC_CP_NEAR, Word(CameraFunction::Focus, kParamBack), HeldReading::None},
    HeldButtonRule{IDC_CP_IRIS_PLUS, Word(CameraFunction::Iris, kParamGo), HeldReading::Iris},
    HeldButtonRule{IDC_CP_IRIS_MINUS, Word(CameraFunction::Iris, kParamBack), HeldReading::Iris},
    HeldButtonRule{IDC_CP_BLUE_PLUS, Word(CameraFunction::BlueGain, kParamGo), HeldReading::None},
    HeldButtonRule{IDC_CP_BLUE_MINUS, Word(CameraFunction::BlueGain, kParamBack),
                   HeldReading::None},
    HeldButtonRule{IDC_CP_RED_PLUS, Word(CameraFunction::RedGain, kParamGo), HeldReading::None},
    HeldButtonRule{IDC_CP_RED_MINUS, Word(CameraFunction::RedGain, kParamBack), HeldReading::None},
};

// Status word 2: a stored picture other than the divided one.
constexpr uint32_t kStoredNotDivided = status2::kStoredPicture & ~status2::kDivided;

// One row of the enabling table: the button is usable while none of `clear`
// is set and, when `anySet` is not 0, at least one of `anySet` is.
struct EnableRule {
    // The button this row governs; ids with no row count as always enabled.
    int controlId;
    // Status-2 bits that must all be clear. 0 sets no condition.
    uint32_t clear;
    uint32_t anySet;
};

// Worked cases: Shift has clear 0 and anySet kDivided, so it is usable only while divided. Free is
// usable only while some kStoredPicture bit is set. Rotate is disabled by any of four bits, so a
// frozen picture alone disables it. Div9 has 0 and 0, so it is always enabled, yet it still counts
// among the governed buttons. Image Save is disabled by any stored-picture bit other than
// kDivided.
constexpr std::array kEnableRules{
    EnableRule{IDC_CP_SOURCE, status2::kDivided | status2::kRecallSelection, 0},
    EnableRule{IDC_CP_APER, status2::kRecallSelection, 0},
    EnableRule{IDC_CP_LAMP_UP, status2::kRecallSelection, 0},
    EnableRule{IDC_CP_LAMP_LOW, status2::kRecallSelection, 0},
    EnableRule{IDC_CP_LAMP_OFF, status2::kRecallSelection, 0},
    EnableRule{IDC_CP_NEGA, status2::kRecallSelection, 0},
    EnableRule{IDC_CP_DIV2, status2::kRecallSelection, 0},
    EnableRule{IDC_CP_AF, status2::kRecallSelection, 0},
    EnableRule{IDC_CP_NEAR, status2::kRecallSelection, 0},
    EnableRule{IDC_CP_FAR, status2::kRecallSelection, 0},
    EnableRule{IDC_CP_WIDE, status2::kRecallSelection, 0},
    EnableRule{IDC_CP_TELE, status2::kRecallSelection, 0},
    EnableRule{IDC_CP_AWC, status2::kRecallSelection, 0},
    EnableRule{IDC_CP_BLUE_MINUS, status2::kRecallSelection, 0},
    EnableRule{IDC_CP_BLUE_PLUS, status2::kRecallSelection, 0},
    EnableRule{IDC_CP_RED_MINUS, status2::kRecallSelection, 0},
    EnableRule{IDC_CP_RED_PLUS, status2::kRecallSelection, 0},
    EnableRule{IDC_CP_IRIS_MINUS, status2::kRecallSelection, 0},
    EnableRule{IDC_CP_IRIS_PLUS, status2::kRecallSelection, 0},
    EnableRule{IDC_CP_PRESET_EXE, status2::kRecallSelection, 0},
    EnableRule{IDC_CP_PRESET_SAVE, status2::kRecallSelection, 0},
    EnableRule{
        IDC_CP_ROTATE,
        status2::kDivided | status2::kRecallSelection | status2::kFrozen | status2::kRecalled, 0},
    EnableRule{IDC_CP_FREEZE, status2::kRecallSelection | status2::kRecalled, 0},
    EnableRule{IDC_CP_IMAGE_SAVE, kStoredNotDivided, 0},
    EnableRule{IDC_CP_RECALL, status2::kDivided, 0},
    EnableRule{IDC_CP_DIV9, 0, 0},
    EnableRule{IDC_CP_SHIFT, 0, status2::kDivided},
    EnableRule{IDC_CP_FREE, 0, status2::kStoredPicture},
    EnableRule{IDC_CP_MODE, status2::kStoredPicture, 0},
    EnableRule{IDC_CP_FREQ, status2::kStoredPicture, 0},
};

// A lambda that runs at compile time copies the ids in table order. Its size follows kEnableRules,
// so adding a rule also adds its button here.
constexpr std::array kGovernedButtons = [] {
    std::array<int, kEnableRules.size()> ids{};
    for (size_t i = 0; i < kEnableRules.size(); ++i) {
        ids[i] = kEnableRules[i].controlId;
    }
    return ids;
}();

// The eight number buttons and the others are listed here. The number buttons have no row in
// kEnableRules, so EnabledByStatus2 returns true for them.
constexpr std::array kCameraControls{
    IDC_CP_SOURCE,     IDC_CP_APER,       IDC_CP_LAMP_UP,     IDC_CP_LAMP_LOW, IDC_CP_LAMP_OFF,
    IDC_CP_ROTATE,     IDC_CP_FREEZE,     IDC_CP_IMAGE_SAVE,  IDC_CP_NEGA,     IDC_CP_RECALL,
    IDC_CP_DIV2,       IDC_CP_DIV9,       IDC_CP_SHIFT,       IDC_CP_FREE,     IDC_CP_AF,
    IDC_CP_NEAR,       IDC_CP_FAR,        IDC_CP_WIDE,        IDC_CP_TELE,     IDC_CP_AWC,
    IDC_CP_BLUE_MINUS, IDC_CP_BLUE_PLUS,  IDC_CP_RED_MINUS,   IDC_CP_RED_PLUS, IDC_CP_IRIS_MINUS,
    IDC_CP_IRIS_PLUS,  IDC_CP_PRESET_EXE, IDC_CP_PRESET_SAVE, IDC_CP_MODE,     IDC_CP_FREQ,
    IDC_CP_NUMBER1,    IDC_CP_NUMBER2,    IDC_CP_NUMBER3,     IDC_CP_NUMBER4,  IDC_CP_NUMBER5,
    IDC_CP_NUMBER6,    IDC_CP_NUMBER7,    IDC_CP_NUMBER8,
};

// Each of these arrays lists the indicators that share one slot. The matching Choose function
// returns the member to show.
constexpr std::array kAperture{IDC_CP_APER_OFF, IDC_CP_APER_ON};
constexpr std::array kOutput{IDC_CP_XGA, IDC_CP_SXGA};
constexpr std::array kSource{IDC_CP_SOURCE_INT, IDC_CP_SOURCE_EXT1, IDC_CP_SOURCE_EXT2};
constexpr std::array kLamp{IDC_CP_LAMP_UPPER, IDC_CP_LAMP_LOWER, IDC_CP_LAMP_NONE};
// A group with one member: when the bit is clear, ChooseRefresh returns 0, which names no control.
constexpr std::array kRefresh{IDC_CP_HZ75};

// A set kApertureOff bit picks the Off indicator; a clear one picks On.
int ChooseAperture(uint32_t word) {
    return (word & status1::kApertureOff) ? IDC_CP_APER_OFF : IDC_CP_APER_ON;
}
int ChooseOutput(uint32_t word) {
    return (word & status1::kXga) ? IDC_CP_XGA : IDC_CP_SXGA;
}
// If kSourceHigh is clear, the result is internal whatever kSourceLow holds. With kSourceHigh set,
// a set kSourceLow gives Ext2 and a clear one gives Ext1.
int ChooseSource(uint32_t word) {
    if (!(word & status1::kSourceHigh)) {
        return IDC_CP_SOURCE_INT;
    }
    return (word & status1::kSourceLow) ? IDC_CP_SOURCE_EXT2 : IDC_CP_SOURCE_EXT1;
}
// The upper lamp wins when both lamp bits are set; when neither is set, the None indicator is
// chosen.
int ChooseLamp(uint32_t word) {
    if (word & status1::kUpperLamp) {
        return IDC_CP_LAMP_UPPER;
    }
    return (word & status1::kLowerLamp) ? IDC_CP_LAMP_LOWER : IDC_CP_LAMP_NONE;
}
int ChooseRefresh(uint32_t word) {
    return (word & status1::kRefresh75) ? IDC_CP_HZ75 : 0;
}

// Each row holds the status-1 bits the group reads, the indicators sharing its slot, and the
// function that picks one of them from the whole word.
const std::array kStatus1Groups{
    Status1Group{status1::kApertureOff, kAperture, ChooseAperture},
    Status1Group{status1::kXga, kOutput, ChooseOutput},
    Status1Group{0x70u, kSource, ChooseSource},  // bits 4-6
    Status1Group{status1::kUpperLamp | status1::kLowerLamp, kLamp, ChooseLamp},
    Status1Group{status1::kRefresh75, kRefresh, ChooseRefresh},
};

// All ten share kStripSlot. ChooseStatus2Strip picks the rotation and memory texts from here, and
// the last five are the number hints.
constexpr std::array kMessageStrip{
    IDC_CP_ROT90,
    IDC_CP_ROT180,
    IDC_CP_ROT270,
    IDC_CP_RECALLED,
    IDC_CP_DIVIDED,
    IDC_CP_HINT_PRESET_EXE,
    IDC_CP_HINT_PRESET_SAVE,
    IDC_CP_HINT_IMAGE_RECALL,
    IDC_CP_HINT_IMAGE_SAVE,
    IDC_CP_HINT_IMAGE_DIVIDE,
};

// The strip texts NumberHint can return, one per panel function.
constexpr std::array kNumberHints{IDC_CP_HINT_PRESET_EXE, IDC_CP_HINT_PRESET_SAVE,
                                  IDC_CP_HINT_IMAGE_RECALL, IDC_CP_HINT_IMAGE_SAVE,
                                  IDC_CP_HINT_IMAGE_DIVIDE};

}  // namespace

std::span<const HeldButtonRule> ControlPanelHeldButtons() {
    return kHeldButtons;
}

// Scans the table passed in, so any held-button table works. Returns a pointer into that table, or
// nullptr when the id is absent, which the caller must check.
const HeldButtonRule* FindHeldButton(std::span<const HeldButtonRule> table, int controlId) {
    for (const HeldButtonRule& rule : table) {
        if (rule.controlId == controlId) {
            return &rule;
        }
    }
    return nullptr;
}

// The StopMotion function with kParamGo; it takes no control id or status word.
uint32_t StopMotionCommand() {
    return Word(CameraFunction::StopMotion, kParamGo);
}

// Buttons with a fixed action return a constant word. Toggles and cycles pass the current status
// word to a helper that builds the word from it. Held buttons, Cap, Recall, Div2, Image Save, the
// preset buttons and the number buttons reach default and return nullopt, so this path sends
// nothing for them.
std::optional<uint32_t> ClickCommand(int controlId, uint32_t status1, uint32_t status2) {
    switch (controlId) {
        case IDC_CP_AF:
            return Word(CameraFunction::AutoFocus, kParamGo);
        case IDC_CP_AWC:
            return Word(CameraFunction::WhiteBalance, kParamGo);
        case IDC_CP_LAMP_UP:
            return Word(CameraFunction::Lamp, kLampUpper);
        case IDC_CP_LAMP_LOW:
            return Word(CameraFunction::Lamp, kLampLower);
        case IDC_CP_LAMP_OFF:
            return Word(CameraFunction::Lamp, kLampsOff);
        case IDC_CP_NEGA:
            return NegativeCommand(status1);
        case IDC_CP_APER:
            return ApertureCommand(status1);
        case IDC_CP_FREEZE:
            return FreezeCommand(status2);
        case IDC_CP_SOURCE:
            return SourceCommand(status1);
        case IDC_CP_MODE:
            return OutputFormatCommand(status1);
        case IDC_CP_ROTATE:
            return RotationCommand(status2);
        case IDC_CP_SHIFT:
            return Word(CameraFunction::Shift, kParamGo);
        case IDC_CP_DIV9:
            return Word(CameraFunction::ImageDivide, kDivideAll);
        case IDC_CP_FREQ:
            return RefreshRateCommand(status1);
        case IDC_CP_FREE:
            return Word(CameraFunction::Free, kParamGo);
        default:
            return std::nullopt;
    }
}

// Numbers outside 1 to 8 give nullopt. The preset functions accept only 1 to 4: Preset Save with 6
// gives nullopt, while Image Save with 6 gives the ImageSave word with parameter 6. An unknown
// panel function gives nullopt.
std::optional<uint32_t> NumberCommand(uint8_t panelFunction, int n) {
    if (n < 1 || n > 8) {
        return std::nullopt;
    }
    const auto number = static_cast<uint16_t>(n);
    switch (panelFunction) {
        case kFunctionPresetExecute:
            return n <= 4 ? std::optional(Word(CameraFunction::PresetExecute, number))
                          : std::nullopt;
        case kFunctionPresetSave:
            return n <= 4 ? std::optional(Word(CameraFunction::PresetSave, number)) : std::nullopt;
        case kFunctionImageSave:
            return Word(CameraFunction::ImageSave, number);
        case kFunctionImageRecall:
            return Word(CameraFunction::ImageRecall, number);
        case kFunctionImageDivide:
            return Word(CameraFunction::ImageDivide, number);
        default:
            return std::nullopt;
    }
}

// Reads the function field back out of the word. Div9's word is ImageDivide with kDivideAll, so it
// also counts as a format change.
bool ChangesPictureFormat(uint32_t command) {
    const auto function = static_cast<CameraFunction>(CommandFunction(command));
    return function == CameraFunction::ImageRecall || function == CameraFunction::ImageDivide ||
           function == CameraFunction::Free;
}

// Returns the strip hint for the armed function, or 0 when none is armed or the value is unknown.
int NumberHint(uint8_t panelFunction) {
    switch (panelFunction) {
        case kFunctionPresetExecute:
            return IDC_CP_HINT_PRESET_EXE;
        case kFunctionPresetSave:
            return IDC_CP_HINT_PRESET_SAVE;
        case kFunctionImageSave:
            return IDC_CP_HINT_IMAGE_SAVE;
        case kFunctionImageRecall:
            return IDC_CP_HINT_IMAGE_RECALL;
        case kFunctionImageDivide:
            return IDC_CP_HINT_IMAGE_DIVIDE;
        default:
            return 0;
    }
}

// Agrees with NumberCommand: these three functions are the ones that accept 5 to 8.
bool TakesNumbersAboveFour(uint8_t panelFunction) {
    return panelFunction == kFunctionImageSave || panelFunction == kFunctionImageRecall ||
           panelFunction == kFunctionImageDivide;
}

std::span<const Status1Group> Status1Groups() {
    return kStatus1Groups;
}

// The rotation field indexes kRotations, which has four entries, so a field of 0 gives 0 and no
// rotation text. This relies on the masked field being at most 3. Recalled wins over divided.
// Without a stored-picture bit, memory keeps its value-initialized 0. The freeze indicator is
// always one of its two controls.
Status2Strip ChooseStatus2Strip(uint32_t status2) {
    static constexpr int kRotations[] = {0, IDC_CP_ROT90, IDC_CP_ROT180, IDC_CP_ROT270};
    Status2Strip strip{};
    strip.freezeIndicator = (status2 & status2::kFrozen) ? IDC_CP_FREEZE_ON : IDC_CP_FREEZE_OFF;
    strip.rotation = kRotations[(status2 & status2::kRotationMask) >> status2::kRotationShift];
    if (status2 & status2::kStoredPicture) {
        if (status2 & status2::kRecalled) {
            strip.memory = IDC_CP_RECALLED;
        } else if (status2 & status2::kDivided) {
            strip.memory = IDC_CP_DIVIDED;
        }
    }
    return strip;
}

std::span<const int> MessageStripControls() {
    return kMessageStrip;
}

std::span<const int> NumberHints() {
    return kNumberHints;
}

// For example, Rotate with kFrozen set returns false. Only the first row for an id counts, and an
// id with no row returns true.
bool EnabledByStatus2(int controlId, uint32_t status2) {
    for (const EnableRule& rule : kEnableRules) {
        if (rule.controlId == controlId) {
            return (status2 & rule.clear) == 0 && (rule.anySet == 0 || (status2 & rule.anySet));
        }
    }
    return true;
}

std::span<const int> Status2GovernedButtons() {
    return kGovernedButtons;
}

// True while status 2 shows a recall selection.
bool OpensRecallChoice(uint32_t status2) {
    return (status2 & status2::kRecallSelection) != 0;
}

// True when a stored-picture bit is set and the picture is not a recalled one.
bool KeepsNumberChoice(uint32_t status2) {
    return (status2 & status2::kStoredPicture) != 0 && (status2 & status2::kRecalled) == 0;
}

std::span<const int> CameraControls() {
    return kCameraControls;
}

}  // namespace zvp
