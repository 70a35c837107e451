/*
 * Pins the stamp text FormatStamp builds from its clock and caption switches, a fixed StampTime
 * and a caption, for all four on/off pairings.
 */
#include "recording/stamp_text.h"

#include <gtest/gtest.h>

namespace zvp::recording {
namespace {

// Clock and caption join with two spaces. The caption alone ends in CR LF, the clock alone has no
// line end, and both off give an empty string.
TEST(StampText, EachCombinationOfTheTwoSwitches) {
    const StampTime time{2026, 3, 7, 9, 5, 1};
    const std::u16string caption = u"회의 기록 A";
    struct Case {
        bool clock;
        bool caption;
        std::u16string text;
    };
    const Case cases[] = {
        {true, true, u"2026.03.07 09:05:01  회의 기록 A"},
        {true, false, u"2026.03.07 09:05:01"},
        {false, true, u"회의 기록 A\r\n"},
        {false, false, u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatStamp(c.clock, c.caption, time, caption), c.text) << c.clock << c.caption;
    }
}

TEST(StampText, EmptyCaptionStillKeepsTheSeparator) {
    EXPECT_EQ(FormatStamp(true, true, StampTime{1999, 12, 31, 23, 59, 59}, u""),
              u"1999.12.31 23:59:59  ");
}

}  // namespace
}  // namespace zvp::recording
