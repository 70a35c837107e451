// Quick Save when the file cannot be written: live stays stopped and the
// still is kept for the user instead of being replaced by live video.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/still_operations.h"

namespace {

struct Outcome {
    std::vector<std::string> steps;
    bool busyAfter = false;
};

Outcome QuickSaveWhoseSaveReturns(int saveResult) {
    ViewerApp app;
    app.highSpeed = 1;
    Outcome outcome;
    QuickSave(
        app,
        [&] {
            outcome.steps.push_back("toggle");
            return true;
        },
        [&](ViewerApp&) {
            outcome.steps.push_back("save");
            return saveResult;
        },
        [&](ViewerApp& kept) {
            outcome.steps.push_back(kept.quickSaveBusy ? "keep busy" : "keep");
        });
    outcome.busyAfter = app.quickSaveBusy != 0;
    return outcome;
}

TEST(QuickSaveOutcome, AWrittenFileRestartsLiveAndAFailedOneKeepsTheStill) {
    const Outcome written = QuickSaveWhoseSaveReturns(1);
    EXPECT_EQ(written.steps, (std::vector<std::string>{"toggle", "save", "toggle"}));
    EXPECT_FALSE(written.busyAfter);

    const Outcome failed = QuickSaveWhoseSaveReturns(0);
    EXPECT_EQ(failed.steps, (std::vector<std::string>{"toggle", "save", "keep"}));
    EXPECT_FALSE(failed.busyAfter);
}

}  // namespace
