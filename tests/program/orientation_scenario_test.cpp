// Mirror and flip in the running viewer: Ctrl+M and Ctrl+U turn the live
// picture on screen and the pictures Quick Save writes, store the choice in
// the settings' key, and turn a still on screen in place.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "tests/program/jpeg_picture.h"
#include "tests/program/viewer_scenario.h"

namespace zvp::harness {
namespace {

Picture Turned(const Picture& picture, bool mirror, bool flip) {
    Picture turned = picture;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const int fromX = mirror ? picture.width - 1 - x : x;
            const int fromY = flip ? picture.height - 1 - y : y;
            const size_t to = (static_cast<size_t>(y) * picture.width + x) * 3;
            const size_t from = (static_cast<size_t>(fromY) * picture.width + fromX) * 3;
            std::copy_n(&picture.bgr[from], 3, &turned.bgr[to]);
        }
    }
    return turned;
}

// Mean difference per byte of two pictures of one size. The camera's
// document has a part that moves and JPEG blurs a little, so two live
// pictures are compared by how far apart they are, not byte by byte.
double MeanDifference(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height || a.bgr.empty()) {
        return 255;
    }
    uint64_t sum = 0;
    for (size_t i = 0; i < a.bgr.size(); ++i) {
        sum += static_cast<uint64_t>(std::abs(int{a.bgr[i]} - int{b.bgr[i]}));
    }
    return static_cast<double>(sum) / static_cast<double>(a.bgr.size());
}

// A picture that is `reference` turned is this many times nearer to the
// turned reference than to the reference itself. A live picture at full
// speed whose last strips are still the unturned ones falls short of it.
constexpr double kTurnedCloser = 8;

// A picture that is `reference` turned: much nearer to the turned reference
// than to the reference itself.
void ExpectTurnedFrom(const Picture& picture, const Picture& reference, bool mirror, bool flip,
                      const char* what) {
    const double turned = MeanDifference(picture, Turned(reference, mirror, flip));
    const double unturned = MeanDifference(picture, reference);
    EXPECT_LT(turned * kTurnedCloser, unturned)
        << what << ": " << turned << " from the turned picture, " << unturned
        << " from the picture as it was";
}

class OrientationScenario : public LiveScenario {
protected:
    // Quick Save by F2, the JPEG it wrote decoded; live then runs again.
    Picture QuickSave() {
        const size_t before = FilesIn(folder_.Path(), L".jpg").size();
        EXPECT_TRUE(PressKeys(main_, {VK_F2}));
        std::vector<std::filesystem::path> files;
        EXPECT_TRUE(WaitFor([&] {
            files = FilesIn(folder_.Path(), L".jpg");
            return files.size() > before;
        }));
        // Names are time stamps, so the newest sorts last.
        std::sort(files.begin(), files.end());
        if (files.empty() || !WaitForFile(files.back())) {
            return {};
        }
        std::optional<Picture> saved = DecodeJpegFile(files.back());
        EXPECT_TRUE(saved.has_value());
        EXPECT_TRUE(WaitForEnabled(MainControl(IDC_MAIN_QUICK), true));
        EXPECT_TRUE(ScreenWatch(PictureOnScreen()).WaitForChange());
        // Names are made to the second; the next save gets a name of its own.
        Pause(Duration{1100});
        return saved.value_or(Picture{});
    }
    Picture OnScreen() const { return CaptureScreenArea(PictureOnScreen()).value_or(Picture{}); }
    std::optional<DWORD> Stored(const wchar_t* value) const {
        return ReadRegistryDword(kSettingsKey, value);
    }

    ScratchDirectory folder_;
};

TEST_F(OrientationScenario, KeysTurnTheLivePictureQuickSavesAndTheStill) {
    ASSERT_TRUE(WriteRegistryString(kSettingsKey, L"QuickCap", folder_.Path().wstring()));
    ASSERT_NO_FATAL_FAILURE(StartLive());
    const Picture plainScreen = OnScreen();
    const Picture plainSave = QuickSave();
    ASSERT_EQ(plainSave.width, 640);

    ASSERT_TRUE(PressKeys(main_, {VK_CONTROL, 'M'}));
    ASSERT_TRUE(WaitFor([&] { return Stored(L"Mirror") == DWORD{1}; }));
    EXPECT_EQ(Stored(L"Flip"), std::nullopt);
    ASSERT_TRUE(ScreenWatch(PictureOnScreen()).WaitForChange());
    ExpectTurnedFrom(OnScreen(), plainScreen, true, false, "mirrored live picture");
    Screenshot(L"mirrored-live");
    ExpectTurnedFrom(QuickSave(), plainSave, true, false, "mirrored Quick Save");

    ASSERT_TRUE(PressKeys(main_, {VK_CONTROL, 'U'}));
    ASSERT_TRUE(WaitFor([&] { return Stored(L"Flip") == DWORD{1}; }));
    ASSERT_TRUE(ScreenWatch(PictureOnScreen()).WaitForChange());
    ExpectTurnedFrom(OnScreen(), plainScreen, true, true, "mirrored and flipped live picture");
    Screenshot(L"mirrored-flipped-live");
    ExpectTurnedFrom(QuickSave(), plainSave, true, true, "mirrored and flipped Quick Save");

    // A still does not move: Ctrl+U (flip off) turns exactly what it showed.
    ASSERT_NO_FATAL_FAILURE(ShowAStill(panel_));
    // The last live pictures are drawn over by the still's repaint.
    ASSERT_TRUE(
        WaitFor([&] { return ScreenWatch(PictureOnScreen()).StaysUnchanged(Duration{300}); }));
    const Picture still = OnScreen();
    Screenshot(L"mirrored-flipped-still");
    ASSERT_TRUE(PressKeys(main_, {VK_CONTROL, 'U'}));
    ASSERT_TRUE(WaitFor([&] { return Stored(L"Flip") == DWORD{0}; }));
    ASSERT_TRUE(WaitFor([&] { return OnScreen().bgr == Turned(still, false, true).bgr; }))
        << MeanDifference(OnScreen(), Turned(still, false, true));
    Screenshot(L"flipped-still");
    EXPECT_EQ(Stored(L"Mirror"), DWORD{1});
    EndThroughExit(kEndTimeout);
}

// At full speed the picture is put together from strips: once a whole
// frame has come after the keys, every strip is turned.
TEST_F(OrientationScenario, KeysTurnTheLivePictureAtFullSpeed) {
    // No Quick Save at full speed: live runs once the picture moves.
    StartViewer({.virtualCamera = L"usb1"});
    ASSERT_NO_FATAL_FAILURE(WaitForMainWindow());
    ASSERT_TRUE(ScreenWatch(PictureOnScreen()).WaitForChange(kStartTimeout));
    // The first frame is whole once its last strip, at the bottom, is in.
    Picture plain;
    ASSERT_TRUE(WaitFor([&] {
        plain = OnScreen();
        const std::optional<Rgb> corner = plain.At(2, plain.height - 2);
        return corner && *corner != Rgb{};
    }));
    ASSERT_TRUE(PressKeys(main_, {VK_CONTROL, 'M'}));
    ASSERT_TRUE(PressKeys(main_, {VK_CONTROL, 'U'}));
    const Picture expected = Turned(plain, true, true);
    ASSERT_TRUE(WaitFor([&] {
        const Picture now = OnScreen();
        return MeanDifference(now, expected) * kTurnedCloser < MeanDifference(now, plain);
    })) << MeanDifference(OnScreen(), expected)
        << " from the turned picture, " << MeanDifference(OnScreen(), plain)
        << " from the picture as it was";
    // The screenshot waits for a whole frame more (eight strips at 1 MB/s).
    Pause(Duration{1500});
    Screenshot(L"mirrored-flipped-live");
    EXPECT_EQ(Stored(L"Mirror"), DWORD{1});
    EXPECT_EQ(Stored(L"Flip"), DWORD{1});
    EndThroughExit(kEndTimeout);
}

}  // namespace
}  // namespace zvp::harness
