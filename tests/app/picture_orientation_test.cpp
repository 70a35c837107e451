// Mirror and flip through the program's paths: the live pipeline at both
// speeds turns every picture it draws and the still it leaves, and so does
// the full-resolution capture with its reduced copy; the toggles store the
// setting, turn the pen's drawing with the document and a still on screen
// (and its reduced copy) in place, but do nothing while a worker is saving
// or printing the still.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/live_control.h"
#include "app/live_pipeline.h"
#include "app/live_pipeline_plan.h"
#include "app/picture_actions.h"
#include "app/still_operations.h"
#include "app/viewer_app.h"
#include "imaging/picture_turn.h"
#include "tests/app/live_fake_camera.h"
#include "tests/settings/registry_test_key.h"

namespace {

constexpr uint8_t kRowStart = FakeLiveServices::kRowStartLuma;
constexpr uint8_t kTopRowStart = FakeLiveServices::kTopRowStartLuma;

struct Turn {
    const char* name;
    bool mirror;
    bool flip;
};
constexpr Turn kTurns[] = {
    {"Plain", false, false}, {"Mirror", true, false}, {"Flip", false, true}, {"Both", true, true}};

// What the corners of a grey picture of the marked camera hold. The first
// byte of a bottom-up picture is its bottom-left pixel, the last its
// top-right one: plain, they are the last row's start and the top row's end.
struct Corners {
    int bottomLeft;  // -1: an ordinary (unmarked) pixel
    int topRight;
};
Corners ExpectedCorners(const Turn& turn) {
    if (turn.mirror && turn.flip) {
        return {-1, kRowStart};
    }
    if (turn.mirror) {
        return {-1, kTopRowStart};
    }
    if (turn.flip) {
        return {kTopRowStart, -1};
    }
    return {kRowStart, -1};
}

int MarkOf(uint8_t luma) {
    return luma == kRowStart || luma == kTopRowStart ? luma : -1;
}

struct Pipeline {
    std::unique_ptr<ViewerApp> app = std::make_unique<ViewerApp>();
    std::unique_ptr<FakeLiveServices> fake = std::make_unique<FakeLiveServices>(*app);

    Pipeline(bool usb2, uint8_t view, const Turn& turn) {
        app->highSpeed = usb2 ? 1 : 0;
        app->viewMode = view;
        app->areaWidth = (view == kViewFull || view == kViewScreen) ? 1280 : 640;
        app->areaHeight = (view == kViewFull || view == kViewScreen) ? 1024 : 512;
        app->mirrorOn = turn.mirror ? 1 : 0;
        app->flipOn = turn.flip ? 1 : 0;
        fake->markRowStarts = true;
    }
    ~Pipeline() {
        if (app->liveRunning) {
            ToggleLive(*app, *fake);
        }
        fake->WaitForStatusThreads();
    }
};

struct ViewCase {
    const char* name;
    uint8_t view;
};
constexpr ViewCase kViews[] = {{"Quarter", kViewQuarter}, {"Half", kViewHalf}, {"Full", kViewFull}};

class TurnedLive : public testing::TestWithParam<std::tuple<ViewCase, Turn>> {};

TEST_P(TurnedLive, EveryUsb2PictureAndTheStillAreTurned) {
    const auto& [view, turn] = GetParam();
    Pipeline p(true, view.view, turn);
    ASSERT_TRUE(ToggleLive(*p.app, *p.fake));
    ASSERT_TRUE(p.fake->WaitForDraws(4));
    ASSERT_TRUE(ToggleLive(*p.app, *p.fake));
    const Corners expected = ExpectedCorners(turn);
    for (const auto& drawn : p.fake->Draws()) {
        ASSERT_EQ(expected.bottomLeft, MarkOf(drawn.lumaFirst));
        ASSERT_EQ(expected.topRight, MarkOf(drawn.lumaLast));
    }
    ASSERT_NE(p.app->stillBits, nullptr);
    const size_t bytes = p.app->stillInfo.bmiHeader.biSizeImage;
    EXPECT_EQ(expected.bottomLeft, MarkOf(p.app->stillBits[0]));
    EXPECT_EQ(expected.topRight, MarkOf(p.app->stillBits[bytes - 1]));
    // The still remembers how it was turned, for the toggles on it.
    EXPECT_EQ(turn.mirror, p.app->stillMirrored != 0);
    EXPECT_EQ(turn.flip, p.app->stillFlipped != 0);
}

// At USB 1.1 the strips are turned one by one: mirrored rows, and flipped
// strips placed from the bottom up. The still a stop leaves is one whole
// frame, so its left column shows where every row went.
TEST_P(TurnedLive, Usb1StripsAssembleATurnedPicture) {
    const auto& [view, turn] = GetParam();
    Pipeline p(false, view.view, turn);
    const std::optional<zvp::StripPlan> plan = zvp::PlanStrips(view.view, false);
    ASSERT_TRUE(plan);
    ASSERT_TRUE(ToggleLive(*p.app, *p.fake));
    ASSERT_TRUE(p.fake->WaitForDraws(plan->stripsPerFrame + 2));
    ASSERT_TRUE(ToggleLive(*p.app, *p.fake));
    ASSERT_NE(p.app->stillBits, nullptr);
    const size_t rowBytes = 3 * static_cast<size_t>(plan->decoded.width);
    const size_t rows = plan->decoded.height;
    // Row 0 of the picture in memory is the bottom one.
    for (size_t row = 0; row < rows; ++row) {
        const uint8_t* pixels = p.app->stillBits + row * rowBytes;
        const bool topOfDocument = turn.flip ? row == 0 : row == rows - 1;
        const int mark = topOfDocument ? kTopRowStart : kRowStart;
        const int left = MarkOf(pixels[0]);
        const int right = MarkOf(pixels[rowBytes - 1]);
        ASSERT_EQ(turn.mirror ? -1 : mark, left) << "row " << row;
        ASSERT_EQ(turn.mirror ? mark : -1, right) << "row " << row;
    }
}

// A toggle while a frame is being assembled applies from the next frame: a
// stop right after it (which finishes the frame) leaves a still that is
// turned one way throughout, never strips of both.
TEST(TurnedStrips, AToggleDuringAFrameAppliesFromTheNextOne) {
    Pipeline p(false, kViewFull, kTurns[0]);
    p.fake->readPauseMs = 20;
    const std::optional<zvp::StripPlan> plan = zvp::PlanStrips(kViewFull, false);
    ASSERT_TRUE(plan);
    ASSERT_GT(plan->stripsPerFrame, 16u);
    ASSERT_TRUE(ToggleLive(*p.app, *p.fake));
    // A whole plain frame, and a few strips of the next (many are left at
    // this pace when the toggle comes).
    ASSERT_TRUE(p.fake->WaitForDraws(plan->stripsPerFrame + 3));
    p.app->mirrorOn = 1;
    ASSERT_TRUE(p.fake->WaitForDraws(plan->stripsPerFrame + 6));
    ASSERT_TRUE(ToggleLive(*p.app, *p.fake));
    ASSERT_NE(p.app->stillBits, nullptr);
    const size_t rowBytes = 3 * static_cast<size_t>(plan->decoded.width);
    for (size_t row = 0; row < plan->decoded.height; ++row) {
        const uint8_t* pixels = p.app->stillBits + row * rowBytes;
        ASSERT_NE(-1, MarkOf(pixels[0])) << "row " << row << " is mirrored";
    }
    EXPECT_EQ(0u, p.app->stillMirrored);
}

INSTANTIATE_TEST_SUITE_P(Live, TurnedLive,
                         testing::Combine(testing::ValuesIn(kViews), testing::ValuesIn(kTurns)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    std::get<1>(info.param).name;
                         });

// "AlwaysFull": the still read afresh at full resolution and the reduced
// copy the Half and Quarter views show are both converted turned.
TEST(TurnedFullCapture, TheStillAndItsReducedCopyAreTurned) {
    for (const Turn& turn : kTurns) {
        for (uint8_t view : {kViewHalf, kViewQuarter}) {
            SCOPED_TRACE(std::string(turn.name) + (view == kViewHalf ? " Half" : " Quarter"));
            ViewerApp app;
            FakeLiveServices fake(app);
            app.highSpeed = 1;
            app.fullInEffect = 1;
            app.viewMode = view;
            app.mirrorOn = turn.mirror ? 1 : 0;
            app.flipOn = turn.flip ? 1 : 0;
            fake.markRowStarts = true;
            fake.readPauseMs = 0;
            ASSERT_TRUE(CaptureFullStill(app, fake));
            EXPECT_EQ(turn.mirror, app.stillMirrored != 0);
            EXPECT_EQ(turn.flip, app.stillFlipped != 0);
            const Corners expected = ExpectedCorners(turn);
            for (const auto& [bits, info] : {std::pair{app.stillBits, &app.stillInfo},
                                             std::pair{app.previewBits, &app.previewInfo}}) {
                ASSERT_NE(bits, nullptr);
                EXPECT_EQ(expected.bottomLeft, MarkOf(bits[0]));
                EXPECT_EQ(expected.topRight, MarkOf(bits[info->bmiHeader.biSizeImage - 1]));
            }
            ReleaseStill(app);
        }
    }
}

// A still on screen as a stop leaves it: a picture whose every pixel differs,
// and, as after a full-resolution capture in the Half view, a reduced copy.
struct StillOnScreen {
    ViewerApp app;
    FakeLiveServices fake{app};
    zvp::RegistryTestKey key;
    std::vector<uint8_t> still;
    std::vector<uint8_t> preview;

    StillOnScreen() {
        // A stroke from near the top-left corner down to the right, and a dot.
        app.penDrawing.BeginStroke(zvp::PenColour::kBlue, {100, 200});
        app.penDrawing.ExtendStroke({30000, 65535});
        app.penDrawing.BeginStroke(zvp::PenColour::kRed, {0, 40000});
        app.highSpeed = 1;
        app.viewMode = kViewHalf;
        app.fullInEffect = 1;
        app.stillShown = 1;
        app.stillWidth = 640;
        app.stillHeight = 512;
        app.stillBits = Picture(1280, 1024, app.stillInfo, still);
        app.previewBits = Picture(640, 512, app.previewInfo, preview);
    }
    ~StillOnScreen() {
        // The buffers are the test's, not the movable heap's.
        app.stillBits = nullptr;
        app.previewBits = nullptr;
    }
    static BYTE* Picture(int width, int height, BITMAPINFO& info, std::vector<uint8_t>& bits) {
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biSizeImage = static_cast<DWORD>(width * height * 3);
        bits.resize(info.bmiHeader.biSizeImage);
        for (size_t i = 0; i < bits.size(); ++i) {
            // Every row differs from the others, so a flip shows.
            bits[i] = static_cast<uint8_t>(i * 7 / 3 + i / 1000);
        }
        return bits.data();
    }
    std::vector<uint8_t> Still() const { return {app.stillBits, app.stillBits + still.size()}; }
    std::vector<uint8_t> Preview() const {
        return {app.previewBits, app.previewBits + preview.size()};
    }
    // The drawing's points, stroke after stroke, with each stroke's colour.
    std::vector<std::tuple<int, int, int>> Drawing() const {
        std::vector<std::tuple<int, int, int>> points;
        for (const zvp::PenStroke& stroke : app.penDrawing.Snapshot()) {
            for (const zvp::PenPoint& point : stroke.points) {
                points.emplace_back(static_cast<int>(stroke.colour), point.x, point.y);
            }
        }
        return points;
    }
    DWORD Stored(const wchar_t* name) const {
        zvp::RegistryTestKey::Value value{};
        EXPECT_TRUE(key.Find(name, value));
        return zvp::NumberOf(value);
    }
};

// The pixel at (x, y) on screen of a bottom-up 24-bit picture `width` wide.
const uint8_t* PixelAt(const std::vector<uint8_t>& bits, int width, int height, int x, int y) {
    return &bits[(static_cast<size_t>(height - 1 - y) * width + x) * 3];
}

struct Toggle {
    const char* name;
    void (*toggle)(ViewerApp&, LiveServices&, const zvp::SettingsLocation&);
    Flag ViewerApp::*flag;
    const wchar_t* value;
    bool mirror;
};
const Toggle kToggles[] = {
    {"mirror", ToggleMirror, &ViewerApp::mirrorOn, L"Mirror", true},
    {"flip", ToggleFlip, &ViewerApp::flipOn, L"Flip", false},
};

TEST(PictureToggles, TurnTheStillAndItsReducedCopyInPlaceAndStoreTheSetting) {
    for (const Toggle& t : kToggles) {
        SCOPED_TRACE(t.name);
        StillOnScreen s;
        const std::vector<uint8_t> still = s.Still();
        const std::vector<uint8_t> preview = s.Preview();
        const auto drawing = s.Drawing();

        t.toggle(s.app, s.fake, s.key.location());
        // The drawing stays on the places of the document it marks.
        const int blue = static_cast<int>(zvp::PenColour::kBlue);
        const int red = static_cast<int>(zvp::PenColour::kRed);
        const std::vector<std::tuple<int, int, int>> turnedDrawing =
            t.mirror ? std::vector<std::tuple<int, int, int>>{{blue, 65435, 200},
                                                              {blue, 35535, 65535},
                                                              {red, 65535, 40000}}
                     : std::vector<std::tuple<int, int, int>>{
                           {blue, 100, 65335}, {blue, 30000, 0}, {red, 0, 25535}};
        EXPECT_EQ(turnedDrawing, s.Drawing());
        EXPECT_EQ(1u, s.app.*t.flag);
        EXPECT_EQ(1u, s.Stored(t.value));
        const std::vector<uint8_t> turned = s.Still();
        const std::vector<uint8_t> turnedPreview = s.Preview();
        // The screen's top-left corner now shows the top-right (mirror) or
        // the bottom-left (flip) of the picture it showed.
        const auto corner = [&](const std::vector<uint8_t>& bits, int w, int h) {
            return t.mirror ? PixelAt(bits, w, h, w - 1, 0) : PixelAt(bits, w, h, 0, h - 1);
        };
        EXPECT_EQ(0, std::memcmp(PixelAt(turned, 1280, 1024, 0, 0), corner(still, 1280, 1024), 3));
        EXPECT_EQ(
            0, std::memcmp(PixelAt(turnedPreview, 640, 512, 0, 0), corner(preview, 640, 512), 3));
        // The reduced copy is what the Half view shows: it is drawn again.
        ASSERT_EQ(1u, s.fake.DrawCount());
        EXPECT_EQ(640, s.fake.Draws().back().width);
        EXPECT_FALSE(s.fake.Draws().back().overlay);

        t.toggle(s.app, s.fake, s.key.location());
        EXPECT_EQ(0u, s.app.*t.flag);
        EXPECT_EQ(0u, s.Stored(t.value));
        EXPECT_EQ(still, s.Still());
        EXPECT_EQ(preview, s.Preview());
        EXPECT_EQ(drawing, s.Drawing());
    }
}

TEST(PictureToggles, DuringLiveTheStillIsLeftToThePainters) {
    for (const Toggle& t : kToggles) {
        SCOPED_TRACE(t.name);
        StillOnScreen s;
        s.app.stillShown = 0;
        s.app.liveRunning = 1;
        const std::vector<uint8_t> still = s.Still();
        const auto drawing = s.Drawing();
        t.toggle(s.app, s.fake, s.key.location());
        EXPECT_EQ(1u, s.app.*t.flag);
        EXPECT_EQ(1u, s.Stored(t.value));
        EXPECT_EQ(still, s.Still());
        EXPECT_NE(drawing, s.Drawing()) << "the drawing turns with the live picture";
        EXPECT_EQ(0u, s.fake.DrawCount());
        s.app.liveRunning = 0;
    }
}

TEST(PictureToggles, DoNothingWhileTheStillIsBeingSavedOrPrinted) {
    for (const Toggle& t : kToggles) {
        for (Flag ViewerApp::*busy : {&ViewerApp::saveBusy, &ViewerApp::printBusy}) {
            SCOPED_TRACE(t.name);
            StillOnScreen s;
            s.app.*busy = 1;
            const std::vector<uint8_t> still = s.Still();
            const auto drawing = s.Drawing();
            t.toggle(s.app, s.fake, s.key.location());
            EXPECT_EQ(0u, s.app.*t.flag);
            EXPECT_EQ(drawing, s.Drawing());
            zvp::RegistryTestKey::Value value{};
            EXPECT_FALSE(s.key.Find(t.value, value));
            EXPECT_EQ(still, s.Still());
            EXPECT_EQ(0u, s.fake.DrawCount());
        }
    }
}

// A toggle just before a stop can reach the flag after the last picture was
// converted: the still a stop leaves is then turned the old way. The next
// toggle must bring the still to what it asks, not turn it away from it.
TEST(PictureToggles, TurnAStillLeftTurnedTheOldWayOnlyWhereItDiffers) {
    for (const Toggle& t : kToggles) {
        SCOPED_TRACE(t.name);
        StillOnScreen s;
        Flag ViewerApp::*const stillFlag =
            t.mirror ? &ViewerApp::stillMirrored : &ViewerApp::stillFlipped;
        s.app.*t.flag = 1;     // toggled on just before the stop...
        s.app.*stillFlag = 0;  // ...after the still's picture was converted
        const std::vector<uint8_t> still = s.Still();

        t.toggle(s.app, s.fake, s.key.location());  // off: the still already is
        EXPECT_EQ(0u, s.app.*t.flag);
        EXPECT_EQ(0u, s.app.*stillFlag);
        EXPECT_EQ(still, s.Still());
        EXPECT_EQ(1u, s.fake.DrawCount());

        t.toggle(s.app, s.fake, s.key.location());  // on: now it turns
        EXPECT_EQ(1u, s.app.*stillFlag);
        std::vector<uint8_t> turned = still;
        (t.mirror ? zvp::MirrorPicture : zvp::FlipPicture)(turned.data(), 1280, 1024);
        EXPECT_EQ(turned, s.Still());
    }
}

}  // namespace
