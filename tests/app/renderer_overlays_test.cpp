/*
 * Checks BuildOverlays, which turns an OverlayState into an ordered OverlayList of texts, each
 * with a colour and a position. Most texts come as a black shadow one pixel right and down,
 * followed by the coloured text. Positions add fixed amounts to the placement's visible offset or
 * text row, while the grid digits depend only on the view. The order is please wait, the zoom or
 * iris reading, quick saving, grid digits, recall, then divide.
 */
#include "app/renderer_overlays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zvp {
namespace {

struct Expected {
    std::string text;
    OverlayColour colour;
    int32_t x;
    int32_t y;
};

// Copies each entry's text up to its terminator, so the comparisons work on strings rather than on
// buffers.
std::vector<Expected> Texts(const OverlayList& list) {
    std::vector<Expected> texts;
    for (const OverlayText& t : list) {
        texts.push_back({t.text.data(), t.colour, t.x, t.y});
    }
    return texts;
}

void ExpectTexts(const OverlayState& state, const std::vector<Expected>& expected) {
    const std::vector<Expected> actual = Texts(BuildOverlays(state));
    // ASSERT, so the loop below never indexes past a shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].text, expected[i].text);
        EXPECT_EQ(actual[i].colour, expected[i].colour);
        EXPECT_EQ(actual[i].x, expected[i].x);
        EXPECT_EQ(actual[i].y, expected[i].y);
    }
}

OverlayState HalfView() {
    OverlayState state;
    state.viewMode = kPlacementViewHalf;
    // An odd corner on purpose: the texts follow the text row and the visible offset, and the
    // expected positions never add this corner.
    state.placement = {45, 46, 492, 0, 0};
    return state;
}

// The 1024 x 768 Screen view: visible part from (128, 128), texts at row 748.
OverlayState SmallScreenView() {
    OverlayState state;
    state.viewMode = kPlacementViewScreen;
    state.screenWidth = 1024;
    state.placement = {0, 0, 748, 128, 128};
    return state;
}

TEST(Overlays, PlainLivePictureHasNone) {
    EXPECT_EQ(BuildOverlays(HalfView()).size(), 0u);
}

TEST(Overlays, PleaseWaitWhileStoppingOrStill) {
    // The visible offset plus (9, 6) gives 128 + 9 = 137 and 128 + 6 = 134; the shadow sits one
    // further on each axis.
    const std::vector<Expected> notice = {
        {kPleaseWaitText, kOverlayBlack, 138, 135},
        {kPleaseWaitText, kOverlayYellow, 137, 134},
    };
    OverlayState state = SmallScreenView();
    // The notice shows both when live video is not running and when a still is shown while live
    // runs.
    state.liveRunning = false;
    ExpectTexts(state, notice);
    state.liveRunning = true;
    state.stillShown = true;
    ExpectTexts(state, notice);
}

struct ReadingCase {
    const char* name;
    bool zoomShown;
    uint32_t zoomReply;
    bool irisShown;
    uint32_t irisReply;
    std::vector<Expected> texts;  // at the Half view's text row
};

class Readings : public testing::TestWithParam<ReadingCase> {};

TEST_P(Readings, ShowTheValueInItsColour) {
    OverlayState state = HalfView();
    state.zoomShown = GetParam().zoomShown;
    state.zoomReply = GetParam().zoomReply;
    state.irisShown = GetParam().irisShown;
    state.irisReply = GetParam().irisReply;
    ExpectTexts(state, GetParam().texts);
}

// The reading sits 9 right of the visible offset on the text row, at (9, 492) in Half, with its
// shadow at (10, 493).
std::vector<Expected> Reading(const std::string& text, OverlayColour colour) {
    return {{text, kOverlayBlack, 10, 493}, {text, colour, 9, 492}};
}

// Zoom values have four digits and iris values three, zero-padded, and only the DigitalZoom row
// expects red. A shown flag left false hides its reading even when the reply is valid, as
// NothingShown checks.
INSTANTIATE_TEST_SUITE_P(
    ZoomAndIris, Readings,
    testing::Values(ReadingCase{"OpticalZoom", true, 0x69800400u, false, 0,
                                Reading("Zoom Value : 1024", kOverlayYellow)},
                    ReadingCase{"OpticalLimit", true, 0x69800683u, false, 0,
                                Reading("Zoom Value : 1667", kOverlayYellow)},
                    ReadingCase{"DigitalZoom", true, 0x69800700u, false, 0,
                                Reading("Zoom Value : 1792 (Digital Zoom)", kOverlayRed)},
                    ReadingCase{"NotReadingZoom", true, 0x69800A00u, false, 0, {}},
                    // A reply below the valid floor is shown only when its value is 0.
                    ReadingCase{"ZeroReplyShown", true, 0x00000000u, false, 0,
                                Reading("Zoom Value : 0000", kOverlayYellow)},
                    ReadingCase{"InvalidReplyHidden", true, 0x12340400u, false, 0, {}},
                    // An unreadable zoom reply gives way to the iris reading.
                    ReadingCase{"InvalidZoomFallsToIris", true, 0x12340400u, true, 0x65800123u,
                                Reading("IRIS Value : 291", kOverlayYellow)},
                    ReadingCase{"ZoomWinsOverIris", true, 0x69800010u, true, 0x65800123u,
                                Reading("Zoom Value : 0016", kOverlayYellow)},
                    ReadingCase{"Iris", false, 0, true, 0x65800040u,
                                Reading("IRIS Value : 064", kOverlayYellow)},
                    ReadingCase{"IrisNotReading1280", false, 0, true, 0x65800500u, {}},
                    ReadingCase{"IrisNotReading2560", false, 0, true, 0x65800A00u, {}},
                    ReadingCase{"NothingShown", false, 0x69800400u, false, 0x65800040u, {}}),
    [](const testing::TestParamInfo<ReadingCase>& info) { return info.param.name; });

TEST(Overlays, ReadingFollowsTheVisiblePart) {
    OverlayState state = SmallScreenView();
    state.zoomShown = true;
    state.zoomReply = 0x69800001u;
    // On the small Screen view both coordinates move by the visible offset (128, 128), and the row
    // lies 748 below it.
    ExpectTexts(state, {{"Zoom Value : 0001", kOverlayBlack, 138, 128 + 748 + 1},
                        {"Zoom Value : 0001", kOverlayYellow, 137, 128 + 748}});
}

TEST(Overlays, QuickSavingIsRedWithoutShadow) {
    OverlayState state = SmallScreenView();
    state.quickSaveBusy = true;
    // The visible offset plus (5, 25), as a single entry with no shadow.
    ExpectTexts(state, {{kQuickSavingText, kOverlayRed, 133, 153}});
}

struct GridCase {
    uint8_t view;
    int32_t x0, y0, dx, dy;
};

TEST(Overlays, GridDigitsStandOnTheOuterCellsShadowsFirst) {
    const GridCase cases[] = {{kPlacementViewFull, 406, 318, 232, 188},
                              {kPlacementViewScreen, 406, 318, 232, 188},
                              {kPlacementViewHalf, 190, 150, 126, 100},
                              {kPlacementViewQuarter, 95, 65, 63, 55}};
    // The eight cells around the centre in reading order, with centre (1, 1) left out; digit d + 1
    // goes to cells[d].
    const int cells[8][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
    for (const GridCase& c : cases) {
        SCOPED_TRACE(+c.view);
        // This view has a (128, 128) visible offset, yet the expected positions add none.
        OverlayState state = SmallScreenView();  // the grid ignores the visible part
        state.viewMode = c.view;
        state.status2 = 0x62800800u;
        std::vector<Expected> expected;
        // All eight shadows come before all eight yellow digits, rather than each shadow beside
        // its digit.
        for (int pass = 0; pass < 2; ++pass) {
            for (int d = 0; d < 8; ++d) {
                expected.push_back({std::string(1, static_cast<char>('1' + d)),
                                    pass == 0 ? kOverlayBlack : kOverlayYellow,
                                    c.x0 + cells[d][0] * c.dx + (pass == 0 ? 1 : 0),
                                    c.y0 + cells[d][1] * c.dy + (pass == 0 ? 1 : 0)});
            }
        }
        ExpectTexts(state, expected);
    }
}

TEST(Overlays, RecallAndDivideStandFourPixelsApart) {
    struct Case {
        uint8_t view;
        uint32_t screenWidth;
        int32_t recallBase;
        int32_t divideBase;
    };
    const Case cases[] = {{kPlacementViewHalf, 1280, 278, 268},
                          {kPlacementViewQuarter, 1280, 128, 108},
                          {kPlacementViewFull, 1280, 590, 586},
                          {kPlacementViewScreen, 1024, 462, 458}};
    for (const Case& c : cases) {
        SCOPED_TRACE(+c.view);
        OverlayState state = HalfView();
        state.viewMode = c.view;
        state.screenWidth = c.screenWidth;
        state.placement.srcX = 7;
        state.placement.srcY = 3;
        // Recall and divide each sit at the visible offset plus the view's base, plus 5 across and
        // 25 down, with the shadow one further on each axis. The Screen view's base is given here
        // for a 1024-wide screen.
        state.status2 = 0x62808470u;  // recalled and divided, memory 7
        ExpectTexts(state, {{"Recall 7", kOverlayBlack, 7 + c.recallBase + 6, 3 + 26},
                            {"Recall 7", kOverlayRed, 7 + c.recallBase + 5, 3 + 25},
                            {"Divide & Recall 7", kOverlayBlack, 7 + c.divideBase + 6, 3 + 26},
                            {"Divide & Recall 7", kOverlayRed, 7 + c.divideBase + 5, 3 + 25}});
    }
}

TEST(Overlays, ResendModeHidesTheCameraStateTexts) {
    OverlayState state = HalfView();
    // In resend mode only the quick-saving text at (5, 25) remains; the camera-state texts this
    // status would give are dropped.
    state.status2 = 0x6280FC00u;
    state.resendMode = true;
    state.quickSaveBusy = true;
    ExpectTexts(state, {{kQuickSavingText, kOverlayRed, 5, 25}});
}

TEST(Overlays, EverythingAtOnceStaysInOrder) {
    OverlayState state = HalfView();
    state.liveRunning = false;
    state.zoomShown = true;
    state.zoomReply = 0x69800700u;
    state.quickSaveBusy = true;
    state.status2 = 0x6280FCF0u;
    const OverlayList list = BuildOverlays(state);
    // Please wait 2, reading 2, quick saving 1, grid 16, recall 2 and divide 2 make 25 entries.
    // Indexes 0, 3, 4, 5, 21 and 24 then pick out each group in order.
    ASSERT_EQ(list.size(), 2u + 2u + 1u + 16u + 2u + 2u);
    EXPECT_STREQ(list[0].text.data(), kPleaseWaitText);
    EXPECT_STREQ(list[3].text.data(), "Zoom Value : 1792 (Digital Zoom)");
    EXPECT_STREQ(list[4].text.data(), kQuickSavingText);
    EXPECT_STREQ(list[5].text.data(), "1");
    EXPECT_STREQ(list[21].text.data(), "Recall 15");
    EXPECT_STREQ(list[24].text.data(), "Divide & Recall 15");
}

TEST(OverlayList, CutsLongTextsAndStopsAtCapacity) {
    OverlayList list;
    const std::string longText(100, 'x');
    list.Add(longText.c_str(), kOverlayRed, 1, 2);
    // A 100-character text is cut down to its first 39.
    EXPECT_EQ(std::string(list[0].text.data()), std::string(39, 'x'));
    // Adds past kCapacity are dropped without growing the list.
    for (size_t i = 1; i < OverlayList::kCapacity + 5; ++i) {
        list.Add("y", kOverlayRed, 0, 0);
    }
    EXPECT_EQ(list.size(), OverlayList::kCapacity);
}

}  // namespace
}  // namespace zvp
