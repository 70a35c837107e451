/*
 * Checks the rules behind the control panel: which command word each held, clicked or numbered
 * button sends, how the two status words pick indicators and enable buttons, and which controls
 * count as camera controls. Command words are built with W and compared against the rule
 * functions' results, where nullopt means the button sends nothing. Status-dependent cases pair a
 * word that sets a bit with one that clears it, so each test pins down which bit decides the
 * outcome. Indicator results are control ids, with 0 meaning no indicator.
 */
#include "device/panel_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "resources/resource_ids.h"

namespace zvp {
namespace {

// Puts the function in the high 16 bits and the parameter in the low 16: W(0x26, 5) is 0x00260005;
// parameters 5 and 0xA serve as the opposite choices of one function throughout these tables.
constexpr uint32_t W(uint16_t function, uint16_t parameter) {
    return (static_cast<uint32_t>(function) << 16) | parameter;
}

TEST(PanelRules, HeldButtonsStartTheirMotionAndNameTheirReading) {
    struct Case {
        int id;
        uint32_t start;
        HeldReading reading;
    };
    const Case cases[] = {
        {IDC_CP_TELE, W(0x26, 5), HeldReading::Zoom},
        {IDC_CP_WIDE, W(0x26, 0xA), HeldReading::Zoom},
        {IDC_CP_FAR, W(0x25, 5), HeldReading::None},
        {IDC_CP_NEAR, W(0x25, 0xA), HeldReading::None},
        {IDC_CP_IRIS_PLUS, W(0x21, 5), HeldReading::Iris},
        {IDC_CP_IRIS_MINUS, W(0x21, 0xA), HeldReading::Iris},
        {IDC_CP_BLUE_PLUS, W(0x24, 5), HeldReading::None},
        {IDC_CP_BLUE_MINUS, W(0x24, 0xA), HeldReading::None},
        {IDC_CP_RED_PLUS, W(0x23, 5), HeldReading::None},
        {IDC_CP_RED_MINUS, W(0x23, 0xA), HeldReading::None},
    };
    // The rule table must hold as many entries as there are cases, so these ten are the only held
    // buttons.
    EXPECT_EQ(ControlPanelHeldButtons().size(), std::size(cases));
    for (const Case& c : cases) {
        const HeldButtonRule* rule = FindHeldButton(ControlPanelHeldButtons(), c.id);
        ASSERT_NE(rule, nullptr) << c.id;
        EXPECT_EQ(rule->startCommand, c.start) << c.id;
        EXPECT_EQ(rule->reading, c.reading) << c.id;
    }
    // AF is clicked, not held, so it has no held rule; every motion stops with one shared word.
    EXPECT_EQ(FindHeldButton(ControlPanelHeldButtons(), IDC_CP_AF), nullptr);
    EXPECT_EQ(StopMotionCommand(), W(0x2F, 5));
}

TEST(PanelRules, ClickCommandPerButton) {
    struct Case {
        int id;
        uint32_t status1;
        uint32_t status2;
        std::optional<uint32_t> command;
    };
    const Case cases[] = {
        {IDC_CP_AF, 0, 0, W(0x02, 5)},
        {IDC_CP_AWC, 0, 0, W(0x01, 5)},
        {IDC_CP_LAMP_UP, 0, 0, W(0x03, 5)},
        {IDC_CP_LAMP_LOW, 0, 0, W(0x03, 8)},
        {IDC_CP_LAMP_OFF, 0, 0, W(0x03, 0xA)},
        {IDC_CP_NEGA, 1u << 7, 0, W(0x05, 5)},
        {IDC_CP_NEGA, 0, 0, W(0x05, 0xA)},
        {IDC_CP_APER, 1u << 10, 0, W(0x09, 5)},
        {IDC_CP_APER, 0, 0, W(0x09, 0xA)},
        {IDC_CP_FREEZE, 0, 0, W(0x12, 5)},
        {IDC_CP_FREEZE, 0, 1u << 14, W(0x12, 0xA)},
        {IDC_CP_SOURCE, 0, 0, W(0x04, 8)},
        {IDC_CP_SOURCE, 1u << 6, 0, W(0x04, 0xA)},
        {IDC_CP_SOURCE, (1u << 6) | (1u << 4), 0, W(0x04, 5)},
        {IDC_CP_SOURCE, 1u << 4, 0, std::nullopt},
        {IDC_CP_MODE, 0, 0, W(0x06, 8)},
        {IDC_CP_MODE, 1, 0, W(0x06, 5)},
        {IDC_CP_ROTATE, 0, 0, W(0x11, 8)},
        {IDC_CP_ROTATE, 0, 3u << 12, W(0x11, 5)},
        {IDC_CP_SHIFT, 0, 0, W(0x16, 5)},
        {IDC_CP_DIV9, 0, 0, W(0x15, 9)},
        {IDC_CP_FREQ, 0, 0, W(0x0A, 0xA)},
        {IDC_CP_FREQ, 1u << 11, 0, W(0x0A, 5)},
        {IDC_CP_FREE, 0, 0, W(0x1F, 5)},
        // Buttons with an action of their own queue nothing directly.
        {IDC_CP_IMAGE_SAVE, 0, 0, std::nullopt},
        {IDC_CP_CAPTURE, 0, 0, std::nullopt},
        {IDC_CP_TELE, 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClickCommand(c.id, c.status1, c.status2), c.command)
            << c.id << " " << c.status1 << " " << c.status2;
    }
}

TEST(PanelRules, NumberCommandsFollowTheFunctionGroup) {
    struct Case {
        uint8_t function;
        int n;
        std::optional<uint32_t> command;
    };
    // Numbers 0 and 9 are refused for image saving, and the preset groups refuse 5 and 7, matching
    // the four-number limit checked below.
    const Case cases[] = {
        {kFunctionImageSave, 7, W(0x13, 7)},     {kFunctionImageSave, 1, W(0x13, 1)},
        {kFunctionImageRecall, 8, W(0x14, 8)},   {kFunctionImageDivide, 5, W(0x15, 5)},
        {kFunctionPresetExecute, 4, W(0x18, 4)}, {kFunctionPresetExecute, 7, std::nullopt},
        {kFunctionPresetSave, 2, W(0x17, 2)},    {kFunctionPresetSave, 5, std::nullopt},
        {kFunctionNone, 3, std::nullopt},        {kFunctionImageSave, 0, std::nullopt},
        {kFunctionImageSave, 9, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberCommand(c.function, c.n), c.command) << int(c.function) << " " << c.n;
    }
    // Recall, divide and the 0x1F command change the picture format; save and preset execution do
    // not.
    EXPECT_TRUE(ChangesPictureFormat(W(0x14, 3)));
    EXPECT_TRUE(ChangesPictureFormat(W(0x15, 9)));
    EXPECT_TRUE(ChangesPictureFormat(W(0x1F, 5)));
    EXPECT_FALSE(ChangesPictureFormat(W(0x13, 3)));
    EXPECT_FALSE(ChangesPictureFormat(W(0x18, 1)));
}

TEST(PanelRules, NumberHintsAndRange) {
    EXPECT_EQ(NumberHint(kFunctionPresetExecute), IDC_CP_HINT_PRESET_EXE);
    EXPECT_EQ(NumberHint(kFunctionPresetSave), IDC_CP_HINT_PRESET_SAVE);
    EXPECT_EQ(NumberHint(kFunctionImageSave), IDC_CP_HINT_IMAGE_SAVE);
    EXPECT_EQ(NumberHint(kFunctionImageRecall), IDC_CP_HINT_IMAGE_RECALL);
    EXPECT_EQ(NumberHint(kFunctionImageDivide), IDC_CP_HINT_IMAGE_DIVIDE);
    // Without a function group there is no hint, shown as id 0.
    EXPECT_EQ(NumberHint(kFunctionNone), 0);
    EXPECT_FALSE(TakesNumbersAboveFour(kFunctionPresetExecute));
    EXPECT_FALSE(TakesNumbersAboveFour(kFunctionPresetSave));
    EXPECT_TRUE(TakesNumbersAboveFour(kFunctionImageSave));
    EXPECT_TRUE(TakesNumbersAboveFour(kFunctionImageRecall));
    EXPECT_TRUE(TakesNumbersAboveFour(kFunctionImageDivide));
}

// Runs the chooser of the status1 group at that position, so the tests below depend on the group
// order: aperture, picture size, source, lamp, frequency.
int Chosen(size_t group, uint32_t status1) {
    return Status1Groups()[group].choose(status1);
}

TEST(PanelRules, Status1IndicatorsPerGroup) {
    ASSERT_EQ(Status1Groups().size(), 5u);
    // A set bit 10 shows the aperture as off.
    EXPECT_EQ(Chosen(0, 1u << 10), IDC_CP_APER_OFF);
    EXPECT_EQ(Chosen(0, 0), IDC_CP_APER_ON);
    EXPECT_EQ(Chosen(1, 1), IDC_CP_XGA);
    EXPECT_EQ(Chosen(1, 0), IDC_CP_SXGA);
    EXPECT_EQ(Chosen(2, 0), IDC_CP_SOURCE_INT);
    // Bit 4 without bit 6 still shows the internal source, while the click rule sends nothing for
    // that word.
    EXPECT_EQ(Chosen(2, 1u << 4), IDC_CP_SOURCE_INT);
    EXPECT_EQ(Chosen(2, 1u << 6), IDC_CP_SOURCE_EXT1);
    EXPECT_EQ(Chosen(2, (1u << 6) | (1u << 4)), IDC_CP_SOURCE_EXT2);
    EXPECT_EQ(Chosen(3, 1u << 2), IDC_CP_LAMP_UPPER);
    // The upper lamp wins when bits 2 and 3 are both set.
    EXPECT_EQ(Chosen(3, (1u << 2) | (1u << 3)), IDC_CP_LAMP_UPPER);
    EXPECT_EQ(Chosen(3, 1u << 3), IDC_CP_LAMP_LOWER);
    EXPECT_EQ(Chosen(3, 0), IDC_CP_LAMP_NONE);
    EXPECT_EQ(Chosen(4, 1u << 11), IDC_CP_HZ75);
    // With bit 11 clear the frequency group lights nothing, so 0 is a valid choice.
    EXPECT_EQ(Chosen(4, 0), 0);
    // Every choice is one of its group's own controls.
    for (const Status1Group& group : Status1Groups()) {
        // Four sample words, one with all sixteen low bits set, check that each nonzero choice for
        // them names a control of its own group.
        for (uint32_t word : {0u, 0xFFFFu, 0x0C55u, 0x0850u}) {
            const int id = group.choose(word);
            if (id != 0) {
                EXPECT_NE(std::find(group.controls.begin(), group.controls.end(), id),
                          group.controls.end());
            }
        }
    }
}

TEST(PanelRules, Status2StripShowsFreezeRotationAndMemory) {
    struct Case {
        uint32_t status2;
        Status2Strip strip;
    };
    const Case cases[] = {
        {0, {IDC_CP_FREEZE_OFF, 0, 0}},
        {1u << 14, {IDC_CP_FREEZE_ON, 0, 0}},
        {1u << 12, {IDC_CP_FREEZE_OFF, IDC_CP_ROT90, 0}},
        {2u << 12, {IDC_CP_FREEZE_OFF, IDC_CP_ROT180, 0}},
        {3u << 12, {IDC_CP_FREEZE_OFF, IDC_CP_ROT270, 0}},
        {1u << 15, {IDC_CP_FREEZE_OFF, 0, IDC_CP_RECALLED}},
        {(1u << 15) | (1u << 10), {IDC_CP_FREEZE_OFF, 0, IDC_CP_RECALLED}},
        {1u << 10, {IDC_CP_FREEZE_OFF, 0, IDC_CP_DIVIDED}},
        {1u << 11, {IDC_CP_FREEZE_OFF, 0, 0}},
    };
    for (const Case& c : cases) {
        const Status2Strip strip = ChooseStatus2Strip(c.status2);
        EXPECT_EQ(strip.freezeIndicator, c.strip.freezeIndicator) << c.status2;
        EXPECT_EQ(strip.rotation, c.strip.rotation) << c.status2;
        EXPECT_EQ(strip.memory, c.strip.memory) << c.status2;
    }
}

TEST(PanelRules, Status2EnablingTable) {
    constexpr uint32_t b10 = 1u << 10, b11 = 1u << 11, b12 = 1u << 12, b14 = 1u << 14,
                       b15 = 1u << 15;
    struct Case {
        int id;
        uint32_t enabledWith;
        uint32_t disabledWith;
    };
    // Each row gives one word that enables the button and one that disables it, isolating the
    // deciding bits; a button appears in several rows when several bits matter.
    const Case cases[] = {
        {IDC_CP_SOURCE, b12 | b14 | b15, b10},
        {IDC_CP_SOURCE, 0, b11},
        {IDC_CP_TELE, b10 | b15, b11},
        {IDC_CP_PRESET_SAVE, b10 | b14, b11},
        {IDC_CP_DIV2, b15, b11},
        {IDC_CP_ROTATE, b12, b10},
        {IDC_CP_ROTATE, 0, b14},
        {IDC_CP_ROTATE, 0, b15},
        {IDC_CP_FREEZE, b10 | b14, b15},
        {IDC_CP_FREEZE, 0, b11},
        {IDC_CP_IMAGE_SAVE, b10, b12},
        {IDC_CP_IMAGE_SAVE, 0, b14},
        {IDC_CP_RECALL, b11 | b15, b10},
        {IDC_CP_SHIFT, b10, 0},
        {IDC_CP_SHIFT, b10 | b11, b15},
        {IDC_CP_FREE, b14, 0},
        {IDC_CP_FREE, b12, 1u << 9},
        {IDC_CP_MODE, 0, b12},
        {IDC_CP_FREQ, 0, b15},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(EnabledByStatus2(c.id, c.enabledWith)) << c.id << " " << c.enabledWith;
        EXPECT_FALSE(EnabledByStatus2(c.id, c.disabledWith)) << c.id << " " << c.disabledWith;
    }
    // DIV9 stays enabled for every word tried, including 0xFC00 with bits 10 to 15 all set.
    for (uint32_t word : {0u, b10, b11, b14, b15, 0xFC00u}) {
        EXPECT_TRUE(EnabledByStatus2(IDC_CP_DIV9, word));
    }
    // Thirty buttons are governed by status2 in all, more than the table above samples.
    EXPECT_EQ(Status2GovernedButtons().size(), 30u);
}

TEST(PanelRules, NumberChoiceFollowsTheStoredPictureBits) {
    // Bit 11 opens the recall choice and bit 10 does not; either bit keeps an open number choice,
    // but bit 15 beside bit 11 closes it, and bits 0 to 9 alone do not keep it.
    EXPECT_TRUE(OpensRecallChoice(1u << 11));
    EXPECT_FALSE(OpensRecallChoice(1u << 10));
    EXPECT_TRUE(KeepsNumberChoice(1u << 11));
    EXPECT_TRUE(KeepsNumberChoice(1u << 10));
    EXPECT_FALSE(KeepsNumberChoice((1u << 11) | (1u << 15)));
    EXPECT_FALSE(KeepsNumberChoice(0));
    EXPECT_FALSE(KeepsNumberChoice(0x3FF));
}

TEST(PanelRules, CameraControlsSpareCaptureAndViewButtons) {
    const auto controls = CameraControls();
    // Capture, file, print, close and view buttons are outside the camera controls, while motion,
    // frequency, numbers, divide and source are inside, 38 ids in all.
    for (int kept : {IDC_CP_CAPTURE, IDC_CP_FILE_SAVE, IDC_CP_PRINT, IDC_CP_CLOSE, IDC_CP_MINI,
                     IDC_CP_HALF, IDC_CP_DIP}) {
        EXPECT_EQ(std::find(controls.begin(), controls.end(), kept), controls.end()) << kept;
    }
    for (int gone : {IDC_CP_TELE, IDC_CP_FREQ, IDC_CP_NUMBER8, IDC_CP_DIV9, IDC_CP_SOURCE}) {
        EXPECT_NE(std::find(controls.begin(), controls.end(), gone), controls.end()) << gone;
    }
    EXPECT_EQ(controls.size(), 38u);
}

}  // namespace
}  // namespace zvp
