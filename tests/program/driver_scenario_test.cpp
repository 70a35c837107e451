// The whole program on the real driver path: ZVP_VIRTUAL_CAMERA unset, the
// viewer opens the test kernel driver's device objects and talks to it with
// DeviceIoControl, as it does to a real camera. Start-up at both speeds,
// live video, a command's round trip, a full-resolution still, and what the
// user sees when the driver refuses requests, delivers short transfers,
// leaves a request hanging or loses the camera.
#include <gtest/gtest.h>

#include <turbojpeg.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/harness/test_driver_service.h"
#include "tests/program/viewer_scenario.h"

namespace zvp::harness {
namespace {

const wchar_t kShortWatchdog[] = L"1500";

// The strip at the foot of the Half view's picture where the zoom reading is
// written (from row 492).
constexpr RECT kReadingStrip{45, 46 + 488, 45 + 320, 46 + 512};

class DriverScenario : public ViewerScenario {
protected:
    void TearDown() override {
        // The viewer lets its handles go before the driver is taken away.
        viewer_.Terminate();
        EXPECT_TRUE(driver_.Remove());
    }

    // Starts the driver with `options`, then the viewer on the real driver
    // path with `environment` added.
    void StartOnDriver(const std::wstring& options,
                       std::vector<std::pair<std::wstring, std::wstring>> environment = {}) {
        std::wstring error;
        ASSERT_TRUE(driver_.Start(TestDriverPath(), options, &error))
            << std::string(error.begin(), error.end());
        StartViewer({.virtualCamera = std::nullopt, .environment = std::move(environment)});
    }

    RECT OnScreen(RECT client) const { return ScreenRectOfClientArea(main_, client); }

    // Waits for `pictures` new pictures of live video.
    void ExpectLiveVideo(int pictures) {
        for (int picture = 0; picture < pictures; ++picture) {
            ScreenWatch watch(OnScreen(kHalfPicture));
            ASSERT_TRUE(watch.WaitForChange()) << "picture " << picture << "\n"
                                               << DescribeWindows(viewer_.ProcessId());
        }
    }

    // The first message box the viewer shows, within the start time-out.
    HWND WaitForAnyMessageBox() const {
        HWND box = nullptr;
        WaitFor(
            [&] {
                box = FindAnyMessageBox(viewer_.ProcessId());
                return box != nullptr;
            },
            kStartTimeout);
        return box;
    }

    // Answers the report and expects the program to end by itself.
    void ExpectReportEndsTheProgram(HWND box) {
        ASSERT_TRUE(AnswerMessageBox(box));
        ASSERT_TRUE(viewer_.WaitForExit(kEndTimeout)) << DescribeWindows(viewer_.ProcessId());
    }

    TestDriverService driver_;
};

// Pure yellow pixels in an area of the screen: the zoom reading's colour.
size_t YellowPixels(RECT area) {
    const auto picture = CaptureScreenArea(area);
    size_t yellow = 0;
    for (int y = 0; picture && y < picture->height; ++y) {
        for (int x = 0; x < picture->width; ++x) {
            const Rgb c = *picture->At(x, y);
            yellow += c.red == 255 && c.green == 255 && c.blue == 0 ? 1 : 0;
        }
    }
    return yellow;
}

struct JpegPicture {
    int width = 0;
    int height = 0;
    size_t distinctColours = 0;
};

// A JPEG file's size and how many colours it holds; zero size if it is not
// a whole JPEG.
JpegPicture ReadJpeg(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    JpegPicture result;
    tjhandle decoder = tjInitDecompress();
    Picture picture;
    int subsampling = 0;
    int colourspace = 0;
    if (decoder && tjDecompressHeader3(decoder, bytes.data(), bytes.size(), &picture.width,
                                       &picture.height, &subsampling, &colourspace) == 0) {
        picture.bgr.resize(static_cast<size_t>(picture.width) * picture.height * 3);
        if (tjDecompress2(decoder, bytes.data(), bytes.size(), picture.bgr.data(), picture.width, 0,
                          picture.height, TJPF_BGR, 0) == 0) {
            result = {picture.width, picture.height, picture.DistinctColours()};
        }
    }
    if (decoder) {
        tjDestroy(decoder);
    }
    return result;
}

struct SpeedCase {
    const char* name;
    const wchar_t* options;
    const std::wstring* title;
};

class DriverSpeeds : public DriverScenario, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(DriverSpeeds, TheTitleTellsTheSpeedAndLiveVideoRuns) {
    StartOnDriver(GetParam().options);
    WaitForMainWindow();
    EXPECT_EQ(WindowText(main_), *GetParam().title);
    ExpectLiveVideo(10);
    EXPECT_EQ(FindAnyMessageBox(viewer_.ProcessId()), nullptr);
    Screenshot(L"live");
    EndThroughExit(kEndTimeout);
}

INSTANTIATE_TEST_SUITE_P(
    Driver, DriverSpeeds,
    ::testing::Values(SpeedCase{"HighSpeed", L"usb2,index=0,also=5", &kHighSpeedTitle},
                      SpeedCase{"FullSpeed", L"usb1,index=2", &kFullSpeedTitle}),
    [](const ::testing::TestParamInfo<SpeedCase>& info) { return std::string(info.param.name); });

TEST_F(DriverScenario, ACameraBusyAtFirstIsWaitedFor) {
    StartOnDriver(L"usb2,ready=4000");
    HWND splash = WaitForWindowOf(viewer_.ProcessId(), {.controlId = IDC_SPLASH_PICTURE});
    EXPECT_NE(splash, nullptr) << "no splash while the camera is busy";
    WaitForMainWindow();
    EXPECT_EQ(WindowText(main_), kHighSpeedTitle);
    ExpectLiveVideo(3);
    EndThroughExit(kEndTimeout);
}

TEST_F(DriverScenario, TeleHeldBringsTheZoomReadingOntoThePicture) {
    StartOnDriver(L"usb2");
    WaitForMainWindow();
    HWND panel = WaitForControlPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(WaitForEnabled(Control(panel, IDC_CP_TELE), true, kStartTimeout));
    EXPECT_EQ(YellowPixels(OnScreen(kReadingStrip)), 0u);
    {
        ButtonPress tele(Control(panel, IDC_CP_TELE));
        ASSERT_TRUE(tele.Pressed());
        // The command goes out, the zoom reading comes back and is drawn.
        EXPECT_TRUE(WaitFor([&] { return YellowPixels(OnScreen(kReadingStrip)) > 20; }));
        Screenshot(L"zoom-reading");
        ASSERT_TRUE(tele.Release());
    }
    EndThroughExit(kEndTimeout);
}

TEST_F(DriverScenario, AQuickSaveWithAlwaysFullHoldsTheFullResolutionPicture) {
    ScratchDirectory folder;
    ASSERT_TRUE(WriteRegistryString(kSettingsKey, L"QuickCap", folder.Path().wstring()));
    ASSERT_TRUE(WriteRegistryDword(kSettingsKey, L"AlwaysFull", 1));
    StartOnDriver(L"usb2");
    WaitForMainWindow();
    ASSERT_TRUE(WaitForEnabled(MainControl(IDC_MAIN_QUICK), true, kStartTimeout));
    ASSERT_TRUE(Click(MainControl(IDC_MAIN_QUICK)));
    std::vector<std::filesystem::path> files;
    ASSERT_TRUE(
        WaitFor([&] { return !(files = FilesIn(folder.Path(), L".jpg")).empty(); }, kStartTimeout));
    ASSERT_TRUE(WaitForFile(files.front()));
    const JpegPicture saved = ReadJpeg(files.front());
    EXPECT_EQ(saved.width, 1280);
    EXPECT_EQ(saved.height, 1024);
    EXPECT_GT(saved.distinctColours, 16u) << "the camera's picture, not a blank";
    ASSERT_TRUE(WaitForEnabled(MainControl(IDC_MAIN_QUICK), true, kStartTimeout));
    ExpectLiveVideo(3);
    EXPECT_EQ(FindAnyMessageBox(viewer_.ProcessId()), nullptr);
    EndThroughExit(kEndTimeout);
}

struct Recovery {
    const char* name;
    const wchar_t* options;
};

class DriverRecovery : public DriverScenario, public ::testing::WithParamInterface<Recovery> {};

// Live video goes on through a transfer that comes back short, fails or never
// completes (the pipeline reopens the stream, resets the pipe and reads
// again), and through pipe resets the driver refuses.
TEST_P(DriverRecovery, LiveVideoGoesOn) {
    StartOnDriver(GetParam().options, {{L"ZVP_DRIVER_WATCHDOG_MS", kShortWatchdog}});
    WaitForMainWindow();
    // Forty new pictures take the reads well past the fault at read 20.
    ExpectLiveVideo(40);
    EXPECT_EQ(FindAnyMessageBox(viewer_.ProcessId()), nullptr);
    EndThroughExit(kEndTimeout);
}

INSTANTIATE_TEST_SUITE_P(Driver, DriverRecovery,
                         ::testing::Values(Recovery{"ShortRead", L"usb2,shortread=20"},
                                           Recovery{"FailedRead", L"usb2,failread=20"},
                                           Recovery{"HungRead", L"usb2,hangread=20"},
                                           Recovery{"RefusedResets", L"usb2,refusereset"}),
                         [](const ::testing::TestParamInfo<Recovery>& info) {
                             return std::string(info.param.name);
                         });

struct Fatal {
    const char* name;
    const wchar_t* options;
    std::vector<std::wstring> captions;  // any of these
};

class DriverFailure : public DriverScenario, public ::testing::WithParamInterface<Fatal> {};

// A failure the pipeline cannot ride out disables the controls, shows one
// report and ends the program.
TEST_P(DriverFailure, IsReportedOnceAndEndsTheProgram) {
    StartOnDriver(GetParam().options, {{L"ZVP_DRIVER_WATCHDOG_MS", kShortWatchdog}});
    WaitForMainWindow();
    HWND box = WaitForAnyMessageBox();
    ASSERT_NE(box, nullptr) << DescribeWindows(viewer_.ProcessId());
    const std::wstring caption = WindowText(box);
    const auto& captions = GetParam().captions;
    EXPECT_NE(std::find(captions.begin(), captions.end(), caption), captions.end())
        << std::string(caption.begin(), caption.end());
    EXPECT_EQ(MessageBoxText(box), kUsbProblemText);
    EXPECT_FALSE(IsEnabled(MainControl(IDC_MAIN_QUAR)));
    Screenshot(L"report");
    ExpectReportEndsTheProgram(box);
}

INSTANTIATE_TEST_SUITE_P(
    Driver, DriverFailure,
    ::testing::Values(
        // The first forty requests (start-up and a second or so of live
        // video) pass; then the driver refuses them as unsupported.
        Fatal{"RefusedRequests", L"usb2,ctlerror=1,ctlafter=40", {L"ERROR (AEP00003)"}},
        Fatal{"HungRequests",
              L"usb2,hangvendor=40,hangvendorcount=1000",
              {L"ERROR (AEP00003)", L"ERROR (AEP00004)"}},
        Fatal{"PersistentShortReads",
              L"usb2,shortread=20,shortreadcount=1000000",
              {L"Error (ABK00005)"}},
        // Both the picture reads and the status exchange fail; whichever is
        // met first is reported.
        Fatal{"CameraGone",
              L"usb2,vanish=50,absent=600000",
              {L"Error (ABK00005)", L"ERROR (AEP00003)"}}),
    [](const ::testing::TestParamInfo<Fatal>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zvp::harness
