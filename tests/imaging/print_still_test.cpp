// The whole print with the system's dialogs: pages, copies, orientation,
// cancelling, and the choices the page setup keeps from one print to the next.
#include "tests/imaging/print_still_fixture.h"

namespace zvp {
namespace {

TEST_F(PrintStillTest, TwoCopiesPrintTwoPagesInOneDocument) {
    EXPECT_EQ(Print({.position = 9, .copies = 2}).result, 1);
    EXPECT_EQ(printer_.printPosition(), 9);
    EXPECT_EQ(Count("%%Title: ZVP Printing Images"), 1u);
    EXPECT_EQ(Count("%%Page: 1"), 1u);
    EXPECT_EQ(Count("%%Page: 2"), 1u);
    EXPECT_EQ(Count("%%Page: 3"), 0u);
    EXPECT_GT(printer_.printWidthMm(), 150);  // fit to page on A4, as previewed
    EXPECT_LE(printer_.printWidthMm(), 200);
    EXPECT_TRUE(messages_.Messages().empty());
}

TEST_F(PrintStillTest, LandscapePaperPrintsALandscapePage) {
    EXPECT_EQ(Print({.position = 5, .orientation = Orientation::Landscape}).result, 1);
    EXPECT_EQ(Count("%%Orientation: Landscape"), 1u);
    EXPECT_EQ(Count("%%Page: 1"), 1u);
    // Fit to page with the aspect on A4 lying down: 200 mm high less the
    // sample's rounding, 4 : 3 wide.
    EXPECT_GT(printer_.printHeightMm(), 180);
    EXPECT_LE(printer_.printHeightMm(), 200);
    EXPECT_GT(printer_.printWidthMm(), printer_.printHeightMm());
    EXPECT_TRUE(messages_.Messages().empty());
}

TEST_F(PrintStillTest, CancellingEitherDialogPrintsNothing) {
    EXPECT_EQ(Print({.acceptSetup = false}).result, 0);
    EXPECT_EQ(file_.Output(), "");
    EXPECT_EQ(Print({.copies = 0}).result, 0);
    EXPECT_EQ(file_.Output(), "");
    EXPECT_TRUE(messages_.Messages().empty());
}

// The paper turned and the position chosen for one print are still chosen at
// the next, even after a print cancelled in between; the size mode and the
// margins start afresh each time.
TEST_F(PrintStillTest, ThePaperAndPositionChosenStayForTheNextPrint) {
    const PrintOutcome first = Print({.position = 7, .orientation = Orientation::Landscape});
    EXPECT_EQ(first.result, 1);
    EXPECT_FALSE(first.openedLandscape);

    const PrintOutcome cancelled = Print({.copies = 0});
    EXPECT_EQ(cancelled.result, 0);
    EXPECT_TRUE(cancelled.openedLandscape);

    const PrintOutcome second = Print({.widthMm = 100, .heightMm = 75});
    EXPECT_EQ(second.result, 1);
    EXPECT_TRUE(second.openedLandscape);
    EXPECT_EQ(printer_.printPosition(), 7);
    EXPECT_EQ(Count("%%Orientation: Landscape"), 1u);

    const PrintOutcome third = Print({});
    EXPECT_EQ(third.result, 1);
    EXPECT_TRUE(third.openedLandscape);
    EXPECT_TRUE(printer_.fitToPage());
    EXPECT_GT(printer_.printHeightMm(), 180);  // fit to page again, not the 100 mm
    EXPECT_TRUE(messages_.Messages().empty());
}

// The printer chosen in the print dialog is the one the next print starts
// with, rather than the system's default.
TEST_F(PrintStillTest, ThePrinterChosenForOnePrintIsTheOneOfTheNext) {
    const FilePrinter other(L"ZVP Test Other Printer");  // now the default
    ASSERT_TRUE(other.ready()) << other.error();
    ASSERT_EQ(Print({.printer = file_.name()}).result, 1);
    EXPECT_EQ(Count("%%Page: 1"), 1u);
    EXPECT_TRUE(other.Output().empty()) << "printed on the default printer";

    std::filesystem::remove(file_.output());
    ASSERT_EQ(Print({}).result, 1);
    EXPECT_EQ(Count("%%Page: 1"), 1u);
    EXPECT_TRUE(other.Output().empty()) << "printed on the default printer";
    EXPECT_TRUE(messages_.Messages().empty());
}

// The printer kept from the last print has been removed since: the page setup
// opens on the default printer instead of failing, and the job goes there.
TEST_F(PrintStillTest, APrinterThatWentAwayGivesWayToTheDefault) {
    {
        FilePrinter gone(L"ZVP Test Printer Taken Away");
        ASSERT_TRUE(gone.ready()) << gone.error();
        ASSERT_EQ(Print({}).result, 1);
        EXPECT_EQ(Count("%%Page: 1"), 0u);  // nothing on the default printer yet
        EXPECT_NE(gone.Output().find("%%Page: 1"), std::string::npos);
    }
    EXPECT_EQ(Print({}).result, 1);
    EXPECT_EQ(Count("%%Page: 1"), 1u);
    EXPECT_TRUE(messages_.Messages().empty());
}

}  // namespace
}  // namespace zvp
