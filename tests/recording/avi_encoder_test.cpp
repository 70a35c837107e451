// The recorder thread in-process, on an application object of the test's own
// with a synthetic painted picture: whole recordings, the stamp, the time
// limit, a stop before the first picture, a full disk, the failure of each
// step with its message, and interval recordings on a clock and timer the
// test drives.
#include "recording/avi_encoder_thread.h"

#include <gtest/gtest.h>

#include <oleauto.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/viewer_app.h"
#include "recording/pacing_timer.h"
#include "recording/recorder_control.h"
#include "recording/recording_settings.h"
#include "recording/stamp_text.h"
#include "recording/video_format.h"
#include "tests/recording/avi_checker.h"
#include "tests/recording/avifile_frames.h"
#include "tests/recording/decoded_frames.h"
#include "tests/recording/avi_summary.h"
#include "tests/recording/test_picture.h"
#include "tests/support/wait.h"
#include "ui/message_box.h"
#include "ui/program_messages.h"

namespace {

namespace fs = std::filesystem;
using zvp::recording::kRecordFrameBytes;
using zvp::recording::testing::AviSummary;
using zvp::recording::testing::MakeTestPicture;
using zvp::recording::testing::ReadAviSummary;

// Stops a recording the way the program's stop request does.
void RequestStop(ViewerApp& app) {
    app.recordingOn = 0;
    KillTimer(app.recordWindow, zvp::ui::kRecordLimitTimer);
    KillTimer(app.recordWindow, zvp::ui::kRecordClockTimer);
    if (app.pacingTimer) {
        app.pacingTimer->Kill();
    }
    SetEvent(app.frameEvent);
}

ViewerApp* timerTarget = nullptr;

LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == zvp::ui::kRecordingTimersMessage && timerTarget != nullptr) {
        ApplyRecordingTimers(*timerTarget, window, wParam, lParam);
        return 0;
    }
    if (message == WM_TIMER && wParam == zvp::ui::kRecordLimitTimer && timerTarget != nullptr &&
        timerTarget->recordingOn) {
        RequestStop(*timerTarget);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The first video chunk of an uncompressed file.
std::vector<std::uint8_t> FirstRawFrame(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t movi = data.find("movi");
    const std::size_t at = movi == std::string::npos ? movi : data.find("00d", movi);
    if (at == std::string::npos || at + 8 + kRecordFrameBytes > data.size()) {
        return {};
    }
    return std::vector<std::uint8_t>(data.begin() + at + 8,
                                     data.begin() + at + 8 + kRecordFrameBytes);
}

class AviEncoderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        directory = fs::temp_directory_path() / ("zvp_encoder_" + std::string(info->name()));
        fs::remove_all(directory);
        fs::create_directories(directory);
        WNDCLASSW type{};
        type.lpfnWndProc = PanelProc;
        type.hInstance = GetModuleHandleW(nullptr);
        type.lpszClassName = L"ZvpRecorderTestPanel";
        RegisterClassW(&type);
        app.recordWindow = CreateWindowW(L"ZvpRecorderTestPanel", L"", 0, 0, 0, 10, 10,
                                         HWND_MESSAGE, nullptr, type.hInstance, nullptr);
        timerTarget = &app;
        environment.recordingEnded = [this](ViewerApp& ended) {
            ++recordingEndedCalls;
            ended.recordingOn = 0;
        };
    }
    void TearDown() override {
        painting = false;
        if (painter.joinable()) {
            painter.join();
        }
        timerTarget = nullptr;
        DestroyWindow(app.recordWindow);
        if (!HasFailure()) {
            fs::remove_all(directory);
        }
    }

    // Starts the recorder on `file`; with `picture`, as painted before the
    // recorder's first look.
    void Start(const fs::path& file, const std::vector<std::uint8_t>* picture = nullptr) {
        SysFreeString(app.outputFileName);
        app.outputFileName = SysAllocString(file.wstring().c_str());
        app.recordingOn = 1;
        app.recordFrame = picture != nullptr ? const_cast<std::uint8_t*>(picture->data()) : nullptr;
        app.frameEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        app.finishedEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        thread = std::thread([this] {
            SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
            RunAviEncoder(app, environment);
        });
    }

    // Publishes test pictures the way the painters do, at about 25 a second
    // unless told otherwise.
    void StartPainting(DWORD periodMs = 40) {
        painting = true;
        painter = std::thread([this, periodMs] {
            int number = 0;
            while (painting) {
                std::vector<std::uint8_t>& next = pictures[number % 2];
                next = MakeTestPicture(number++);
                {
                    zvp::ui::CriticalSectionLock lock(app.frameLock);
                    app.recordFrame = next.data();
                }
                Sleep(periodMs);
                // The other buffer is written next; the recorder copies under the lock.
            }
        });
    }

    // Pumps the panel's messages (its timers) until the event or the time-out.
    bool WaitPumping(HANDLE event, DWORD timeoutMs) {
        const DWORD until = GetTickCount() + timeoutMs;
        for (;;) {
            const DWORD now = GetTickCount();
            if (static_cast<LONG>(until - now) <= 0) {
                return false;
            }
            const DWORD result =
                MsgWaitForMultipleObjects(1, &event, FALSE, until - now, QS_ALLINPUT);
            if (result == WAIT_OBJECT_0) {
                return true;
            }
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageW(&message);
            }
        }
    }

    void Finish() {
        if (thread.joinable()) {
            thread.join();
        }
        painting = false;
        if (painter.joinable()) {
            painter.join();
        }
        CloseHandle(app.frameEvent);
        CloseHandle(app.finishedEvent);
        app.frameEvent = app.finishedEvent = nullptr;
    }

    // Records the still picture uncompressed for a moment; its first frame.
    std::vector<std::uint8_t> RecordFirstFrameOf(const std::vector<std::uint8_t>& picture) {
        app.compressionCode = zvp::recording::kNoCompression;
        const fs::path file = directory / "still.avi";
        Start(file);
        {
            zvp::ui::CriticalSectionLock lock(app.frameLock);
            app.recordFrame = const_cast<std::uint8_t*>(picture.data());
        }
        WaitPumping(app.finishedEvent, 400);
        RequestStop(app);
        const bool finished = WaitPumping(app.finishedEvent, 5000);
        Finish();
        return finished ? FirstRawFrame(file) : std::vector<std::uint8_t>{};
    }

    ViewerApp app;
    RecorderEnvironment environment;
    std::atomic<int> recordingEndedCalls{0};
    fs::path directory;
    std::thread thread;
    std::thread painter;
    std::atomic<bool> painting{false};
    std::vector<std::uint8_t> pictures[2];
};

TEST_F(AviEncoderTest, RecordsEachCompressionUntilStopped) {
    for (std::uint8_t code : {zvp::recording::kMpeg4HighQuality, zvp::recording::kMpeg4LowQuality,
                              zvp::recording::kNoCompression}) {
        SCOPED_TRACE(int(code));
        app.compressionCode = code;
        app.frameRate = code == zvp::recording::kMpeg4LowQuality ? 10 : 15;
        const fs::path file = directory / ("clip" + std::to_string(code) + ".avi");
        Start(file);
        StartPainting();
        const DWORD started = GetTickCount();
        WaitPumping(app.finishedEvent, 1500);
        RequestStop(app);
        ASSERT_TRUE(WaitPumping(app.finishedEvent, 5000));
        const DWORD elapsed = GetTickCount() - started;
        Finish();

        EXPECT_EQ(recordingEndedCalls, 0);
        const AviSummary summary = ReadAviSummary(file);
        ASSERT_TRUE(summary.valid);
        EXPECT_EQ(summary.totalFrames, app.framesDelivered.load());
        EXPECT_EQ(summary.rate / summary.scale, std::uint32_t(app.frameRate.load()));
        // The pacing keeps the count in step with the clock, whatever the load.
        const double expected = elapsed / 1000.0 * app.frameRate;
        EXPECT_GE(summary.totalFrames, expected * 0.6);
        EXPECT_LE(summary.totalFrames, expected + 2);
    }
}

TEST_F(AviEncoderTest, SlowLiveVideoStillGivesTheFullFrameRate) {
    const fs::path file = directory / "slow.avi";
    Start(file);
    StartPainting(300);  // about three pictures a second
    const DWORD started = GetTickCount();
    WaitPumping(app.finishedEvent, 1500);
    RequestStop(app);
    ASSERT_TRUE(WaitPumping(app.finishedEvent, 5000));
    const DWORD elapsed = GetTickCount() - started;
    Finish();
    // Each tick records the last picture painted, repeating it as needed.
    const double expected = elapsed / 1000.0 * 15;
    EXPECT_GE(app.framesDelivered, expected * 0.6);
    EXPECT_LE(app.framesDelivered, expected + 2);
}

TEST_F(AviEncoderTest, StampsTheTimeAndTheKoreanCaptionOnTheTopLeft) {
    app.timeStampOn = 1;
    app.captionOn = 1;
    // "문서 카메라" in the Korean code page.
    const char caption[] = "\xB9\xAE\xBC\xAD \xC4\xAB\xB8\xDE\xB6\xF3";
    std::memcpy(app.captionText, caption, sizeof caption);
    const std::vector<std::uint8_t> picture = MakeTestPicture(0);
    const std::vector<std::uint8_t> frame = RecordFirstFrameOf(picture);
    ASSERT_EQ(frame.size(), kRecordFrameBytes);
    // Keep a picture of it for review.
    {
        BITMAPFILEHEADER header{};
        BITMAPINFOHEADER info{};
        info.biSize = sizeof info;
        info.biWidth = 640;
        info.biHeight = 512;
        info.biPlanes = 1;
        info.biBitCount = 24;
        header.bfType = 0x4D42;
        header.bfOffBits = sizeof header + sizeof info;
        header.bfSize = header.bfOffBits + kRecordFrameBytes;
        std::ofstream out(fs::temp_directory_path() / "zvp_stamp_frame.bmp", std::ios::binary);
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(reinterpret_cast<const char*>(&info), sizeof info);
        out.write(reinterpret_cast<const char*>(frame.data()), frame.size());
    }
    // White text on a black box in the top 16 rows, ending before the right
    // edge; the picture is untouched below it.
    int black = 0, white = 0;
    int rightmostText = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 640; ++x) {
            const auto p = zvp::recording::testing::PixelAt(frame, x, y);
            if (p.b == 0 && p.g == 0 && p.r == 0) {
                ++black;
                rightmostText = std::max(rightmostText, x);
            } else if (p.b == 255 && p.g == 255 && p.r == 255) {
                ++white;
            }
        }
    }
    EXPECT_GT(black, 1000);
    EXPECT_GT(white, 100);
    // The date, the time and five Korean characters reach well past the clock alone.
    EXPECT_GT(rightmostText, 200);
    EXPECT_LT(rightmostText, 500);
    for (int y : {20, 200, 500}) {
        for (int x : {0, 100, 639}) {
            const auto want = zvp::recording::testing::PixelAt(picture, x, y);
            const auto got = zvp::recording::testing::PixelAt(frame, x, y);
            EXPECT_EQ(got.r, want.r) << x << "," << y;
        }
    }
}

// The stamp as GDI draws it with the recorder's face and colours, on a
// 640 x 512 bottom-up 24-bit surface like the recorder's.
class StampDrawing {
public:
    StampDrawing() : dc_(CreateCompatibleDC(nullptr)) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = 640;
        info.bmiHeader.biHeight = 512;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        bits_ = static_cast<std::uint8_t*>(bits);
        LOGFONTW face{};
        face.lfHeight = 16;
        wcscpy_s(face.lfFaceName, L"Arial");
        font_ = CreateFontIndirectW(&face);
        oldBitmap_ = SelectObject(dc_, bitmap_);
        oldFont_ = SelectObject(dc_, font_);
        SetBkColor(dc_, RGB(0, 0, 0));
        SetTextColor(dc_, RGB(255, 255, 255));
    }
    ~StampDrawing() {
        SelectObject(dc_, oldFont_);
        SelectObject(dc_, oldBitmap_);
        DeleteObject(font_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    StampDrawing(const StampDrawing&) = delete;
    StampDrawing& operator=(const StampDrawing&) = delete;

    // Draws text at the top-left corner; the surface as a bottom-up frame.
    std::vector<std::uint8_t> Draw(const std::wstring& text) {
        std::memset(bits_, 0x80, kRecordFrameBytes);
        TextOutW(dc_, 0, 0, text.c_str(), static_cast<int>(text.size()));
        GdiFlush();
        return std::vector<std::uint8_t>(bits_, bits_ + kRecordFrameBytes);
    }
    int Width(const std::wstring& text, int characters) {
        SIZE size{};
        GetTextExtentPoint32W(dc_, text.c_str(), characters, &size);
        return size.cx;
    }

private:
    HDC dc_;
    HBITMAP bitmap_ = nullptr;
    HFONT font_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    HGDIOBJ oldFont_ = nullptr;
    std::uint8_t* bits_ = nullptr;
};

// The top 16 rows of columns [from, to) of a bottom-up frame, as B, G, R.
std::vector<std::uint8_t> StampCells(const std::vector<std::uint8_t>& frame, int from, int to) {
    std::vector<std::uint8_t> cells;
    for (int y = 0; y < 16; ++y) {
        for (int x = from; x < to; ++x) {
            const auto p = zvp::recording::testing::PixelAt(frame, x, y);
            cells.insert(cells.end(), {p.b, p.g, p.r});
        }
    }
    return cells;
}

bool HasInk(const std::vector<std::uint8_t>& cells) {
    return std::any_of(cells.begin(), cells.end(), [](std::uint8_t level) { return level > 128; });
}

// A caption read in the wrong code page, or Hangul the font cannot draw
// (boxes or question marks, all alike), must not pass for the caption.
TEST_F(AviEncoderTest, TheCaptionsHangulIsDrawnWithItsOwnGlyphs) {
    app.timeStampOn = 0;
    app.captionOn = 1;
    // "문서 카메라" in the Korean code page.
    const char caption[] = "\xB9\xAE\xBC\xAD \xC4\xAB\xB8\xDE\xB6\xF3";
    std::memcpy(app.captionText, caption, sizeof caption);
    const std::vector<std::uint8_t> frame = RecordFirstFrameOf(MakeTestPicture(0));
    ASSERT_EQ(frame.size(), kRecordFrameBytes);

    StampDrawing drawing;
    const std::wstring expected = L"\uBB38\uC11C \uCE74\uBA54\uB77C\r\n";
    const int width = drawing.Width(expected, static_cast<int>(expected.size()));
    ASSERT_GT(width, 0);
    ASSERT_LT(width, 640);
    const std::vector<std::uint8_t> reference = drawing.Draw(expected);
    EXPECT_TRUE(StampCells(frame, 0, width) == StampCells(reference, 0, width))
        << "the stamp is not the caption drawn in Unicode";

    // Each syllable has a shape of its own, unlike the face's glyph for a
    // character it lacks and unlike a question mark.
    const std::vector<std::uint8_t> missing = drawing.Draw(L"\uFFFF");
    const std::vector<std::uint8_t> missingGlyph =
        StampCells(missing, 0, drawing.Width(L"\uFFFF", 1));
    const std::vector<std::uint8_t> question = drawing.Draw(L"?");
    const std::vector<std::uint8_t> questionGlyph = StampCells(question, 0, drawing.Width(L"?", 1));
    std::vector<std::vector<std::uint8_t>> syllables;
    for (int index : {0, 1, 3, 4, 5}) {
        SCOPED_TRACE(index);
        const std::vector<std::uint8_t> glyph =
            StampCells(frame, drawing.Width(expected, index), drawing.Width(expected, index + 1));
        EXPECT_TRUE(HasInk(glyph));
        EXPECT_TRUE(glyph != missingGlyph) << "drawn as the missing-character glyph";
        EXPECT_TRUE(glyph != questionGlyph) << "drawn as a question mark";
        for (const auto& earlier : syllables) {
            EXPECT_TRUE(glyph != earlier) << "drawn like an earlier syllable";
        }
        syllables.push_back(glyph);
    }
}

// The picture handed to the recorder is what a player shows of the XVID
// file, within the codec's loss.
TEST_F(AviEncoderTest, XvidFramesDecodeToThePaintedPicture) {
    const std::vector<std::uint8_t> picture = MakeTestPicture(4);
    const fs::path file = directory / "painted.avi";
    app.compressionCode = zvp::recording::kMpeg4HighQuality;
    Start(file);
    {
        zvp::ui::CriticalSectionLock lock(app.frameLock);
        app.recordFrame = const_cast<std::uint8_t*>(picture.data());
    }
    WaitPumping(app.finishedEvent, 500);
    RequestStop(app);
    ASSERT_TRUE(WaitPumping(app.finishedEvent, 5000));
    Finish();
    ASSERT_GE(app.framesDelivered, 3u);
    for (std::size_t n : {std::size_t{0}, std::size_t{app.framesDelivered - 1}}) {
        const std::vector<std::uint8_t> decoded = zvp::recording::testing::DecodeFrame(file, n);
        ASSERT_EQ(decoded.size(), picture.size()) << "frame " << n;
        EXPECT_GE(zvp::recording::testing::PeakSignalToNoise(decoded, picture), 33) << n;
        EXPECT_LT(zvp::recording::testing::PeakSignalToNoise(decoded, MakeTestPicture(9)), 33) << n;
    }
}

TEST_F(AviEncoderTest, StopBeforeTheFirstPictureDeliversNothing) {
    const fs::path file = directory / "early.avi";
    Start(file);
    WaitPumping(app.finishedEvent, 300);
    RequestStop(app);
    ASSERT_TRUE(WaitPumping(app.finishedEvent, 5000));
    Finish();
    EXPECT_EQ(app.framesDelivered, 0u);
    const AviSummary summary = ReadAviSummary(file);
    EXPECT_TRUE(summary.valid);
    EXPECT_EQ(summary.totalFrames, 0u);
}

TEST_F(AviEncoderTest, TheTimeLimitStopsTheRecording) {
    app.limitEnabled = 1;
    app.limitMinutes = 1;
    environment.limitMinuteMs = 700;  // one "minute" of the limit
    const fs::path file = directory / "limit.avi";
    Start(file);
    StartPainting();
    ASSERT_TRUE(WaitPumping(app.finishedEvent, 10'000));
    Finish();
    EXPECT_EQ(app.recordingOn, 0u);
    EXPECT_GE(app.framesDelivered, 4u);
    EXPECT_LE(app.framesDelivered, 40u);
    EXPECT_EQ(ReadAviSummary(file).totalFrames, app.framesDelivered.load());
}

// With an interval the limit is still the time recorded, not the frames
// written: a "minute" of 1.5 s at one picture a second holds about two.
TEST_F(AviEncoderTest, TheTimeLimitOfAnIntervalRecordingIsTheTimeRecorded) {
    app.recordIntervalSeconds = 1;
    app.limitEnabled = 1;
    app.limitMinutes = 1;
    environment.limitMinuteMs = 1500;
    const fs::path file = directory / "interval-limit.avi";
    Start(file);
    StartPainting();
    ASSERT_TRUE(WaitPumping(app.finishedEvent, 10'000)) << "the limit did not end it";
    Finish();
    EXPECT_EQ(app.recordingOn, 0u);
    EXPECT_GE(app.framesDelivered, 1u);
    EXPECT_LE(app.framesDelivered, 3u);
    EXPECT_EQ(ReadAviSummary(file).totalFrames, app.framesDelivered.load());
}

TEST_F(AviEncoderTest, AFullDiskEndsTheRecordingWithItsMessageAndAPlayableFile) {
    zvp::ui::ScopedMessageCapture messages;
    app.compressionCode = zvp::recording::kNoCompression;
    environment.convertOptions.fileSizeLimit = 4'000'000;
    const fs::path file = directory / "full.avi";
    Start(file);
    StartPainting();
    thread.join();  // the recorder ends by itself
    const bool finished = WaitForSingleObject(app.finishedEvent, 0) == WAIT_OBJECT_0;
    Finish();
    EXPECT_FALSE(finished);
    EXPECT_EQ(recordingEndedCalls, 1);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].caption, L"Error (AVI00024)");
    EXPECT_EQ(messages.Messages()[0].text, RecorderMessage(RecorderStep::kGetSampleBuffer)->text);
    const zvp::recording::testing::AviCheck check = zvp::recording::testing::CheckAviFile(file);
    ASSERT_TRUE(check.Whole()) << check.fault;
    EXPECT_GE(check.indexedFrames, 1u);
    EXPECT_EQ(check.trailingBytes, 0u);
    EXPECT_LE(fs::file_size(file), 4'000'000u);
    const zvp::recording::testing::AviFileReading reading =
        zvp::recording::testing::ReadWithAviFile(file);
    EXPECT_EQ(reading.hresult, 0);
    EXPECT_EQ(reading.frames, long(check.indexedFrames));
}

TEST_F(AviEncoderTest, AFileThatCannotBeCreatedIsReportedAtOnce) {
    zvp::ui::ScopedMessageCapture messages;
    Start(directory / "no such folder" / "clip.avi");
    thread.join();  // the recorder ends by itself, before any picture
    Finish();
    EXPECT_EQ(recordingEndedCalls, 1);
    EXPECT_EQ(app.framesDelivered, 0u);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].caption, L"Error (AVI00019)");
    EXPECT_EQ(messages.Messages()[0].text, L"Fail to set the convert output file  ");
}

TEST_F(AviEncoderTest, EachFailedStepShowsItsMessageAndEndsTheRecording) {
    // Every step whose failure can be injected, in the order the recorder
    // takes them, with the caption and text the user must see (trailing
    // blanks included). Starting the conversion fails silently.
    struct Case {
        RecorderStep step;
        const wchar_t* caption;  // null: ends without a message
        const wchar_t* text;
    };
    const Case cases[] = {
        {RecorderStep::kInitializeCom, L"Error (AVI00003)", L"Fail to initialize COM library "},
        {RecorderStep::kCreateConvert, L"Error (AVI00004)",
         L"객체생성에 실패하였습니다.  \n라이브러리(ltmm_n.dll)가 손상되었거나, DirectX 버전이 "
         L"낮습니다. (8.0이상 필요)"},
        {RecorderStep::kCreateSource, L"Error (AVI00005)",
         L"객체생성에 실패하였습니다.  \n라이브러리(ltmm_n.dll)가 손상되었거나, DirectX 버전이 "
         L"낮습니다. (8.0이상 필요)"},
        {RecorderStep::kCreateMediaType, L"Error (AVI00006)",
         L"객체생성에 실패하였습니다.  \n라이브러리(ltmm_n.dll)가 손상되었거나, DirectX 버전이 "
         L"낮습니다. (8.0이상 필요)"},
        {RecorderStep::kSetMajorType, L"Error (AVI00007)", L"Fail to set type to MEDIATYPE_Video "},
        {RecorderStep::kSetSubtype, L"Error (AVI00008)",
         L"Fail to set subtype to MEDIASUBTYPE_RGB24 "},
        {RecorderStep::kSetFormatType, L"Error (AVI00009)",
         L"Fail to set format to FORMAT_VideoInfo "},
        {RecorderStep::kGetCompressors, L"Error (AVI00010)",
         L"Fail to get video compressor collection objects "},
        {RecorderStep::kFindCompressor, L"Error (AVI00011)", L"Fail to find Video compressors  "},
        {RecorderStep::kCompressorMissing, L"Error (AVI00012)",
         L"Mpeg4 코덱이 설치되지 않았습니다.  \n캡쳐된 영상은 압축되지 않을 것입니다.  "},
        {RecorderStep::kSelectCompressor, L"Error (AVI00013)", L"Fail to put Video compressors  "},
        {RecorderStep::kSetFormatData, L"Error (AVI00014)", L"Fail to set format data  "},
        {RecorderStep::kSetFixedSize, L"Error (AVI00015)",
         L"Fail to put fixed image size sample  "},
        {RecorderStep::kSetSampleSize, L"Error (AVI00016)", L"Fail to put sample image size  "},
        {RecorderStep::kSetSourceType, L"Error (AVI00017)", L"Fail to set the source media type  "},
        {RecorderStep::kSetConvertSource, L"Error (AVI00018)",
         L"Fail to set the convert object source  "},
        {RecorderStep::kSetTargetFile, L"Error (AVI00019)",
         L"Fail to set the convert output file  "},
        {RecorderStep::kCreateDC, L"Error (AVI00020)", L"Out of Memory!  "},
        {RecorderStep::kCreateDibSection, L"Error (AVI00022)", L"Fail to create DIB section  "},
        {RecorderStep::kCreateFont, L"Error (AVI00023)", L"Fail to create Font indirect  "},
        {RecorderStep::kStartConvert, nullptr, nullptr},
        {RecorderStep::kGetSampleBuffer, L"Error (AVI00024)",
         L"하드디스크 저장 공간이 부족하거나 접근에러가 발생하였습니다.   \n파일시스템이 "
         L"FAT32인경우 최대 4GB를 넘을 수 없습니다.    "},
        {RecorderStep::kSetSampleTime, L"Error (AVI00025)",
         L"Fail to set the time based on frame rate "},
        {RecorderStep::kSetMediaTime, L"Error (AVI00026)", L"Fail to set media time "},
        {RecorderStep::kSetSyncPoint, L"Error (AVI00027)", L"Fail to set Sync Point  "},
        {RecorderStep::kSetSampleData, L"Error (AVI00027)", L"Fail to set DIB Data "},
        {RecorderStep::kDeliverSample, L"Error (AVI00028)", L"Fail to send the sample downstrem "},
        {RecorderStep::kDeliverEndOfStream, L"Error (AVI00029)", L"Fail to deliver end of stream "},
        {RecorderStep::kStopConvert, L"Error (AVI00030)", L"Fail to stop convert process "},
    };
    // The compressor steps are taken only for a compressed recording.
    app.compressionCode = zvp::recording::kMpeg4HighQuality;
    const std::vector<std::uint8_t> picture = MakeTestPicture(1);
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        zvp::ui::ScopedMessageCapture messages;
        recordingEndedCalls = 0;
        environment.failAt = c.step;
        const fs::path file = directory / ("fail" + std::to_string(index++) + ".avi");
        Start(file);
        {
            zvp::ui::CriticalSectionLock lock(app.frameLock);
            app.recordFrame = const_cast<std::uint8_t*>(picture.data());
        }
        const bool endOrStopStep =
            c.step == RecorderStep::kDeliverEndOfStream || c.step == RecorderStep::kStopConvert;
        if (endOrStopStep) {
            WaitPumping(app.finishedEvent, 200);
            RequestStop(app);
        }
        thread.join();
        EXPECT_EQ(WaitForSingleObject(app.finishedEvent, 0), DWORD(WAIT_TIMEOUT));
        Finish();
        EXPECT_EQ(recordingEndedCalls, 1);
        EXPECT_EQ(app.recordingOn, 0u);
        const auto shown = messages.Messages();
        if (c.caption == nullptr) {
            EXPECT_TRUE(shown.empty());
            continue;
        }
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].caption, c.caption);
        EXPECT_EQ(shown[0].text, c.text);
        EXPECT_EQ(shown[0].icon, zvp::ui::MessageIcon::Exclamation);
    }
}

// A multimedia timer and a clock that the test drives: each event the
// recorder sets waits until the test fires it, which first moves the clock on
// by the event's delay. Minutes of recording run in moments, every wake
// exactly when the recorder asked for it. As the system's periodic events, an
// event fired stays alive until it is killed; it fires once here.
class ScriptedPacing {
public:
    ScriptedPacing() { current_ = this; }
    ~ScriptedPacing() { current_ = nullptr; }
    ScriptedPacing(const ScriptedPacing&) = delete;
    ScriptedPacing& operator=(const ScriptedPacing&) = delete;

    // The recorder's clock and timer become these.
    void Install(RecorderEnvironment& environment) {
        environment.tickCount = [this] { return now_.load(); };
        environment.localTime = [this] { return LocalTime(now_); };
        environment.timerApi = &kApi;
    }

    // Fires the event the recorder has set; false when none came in time.
    bool Fire(DWORD timeoutMs = 10000) {
        Event event;
        {
            std::unique_lock<std::mutex> hold(lock_);
            if (!changed_.wait_for(hold, std::chrono::milliseconds(timeoutMs),
                                   [this] { return pending_.has_value(); })) {
                return false;
            }
            event = *pending_;
            pending_.reset();
        }
        now_ += event.delay;
        // As the system does: the callback runs outside the timer's lock and
        // kills its own event.
        event.callback(event.id, 0, event.user, 0, 0);
        return true;
    }

    DWORD Now() const { return now_; }
    std::vector<UINT> Delays() {
        std::lock_guard<std::mutex> hold(lock_);
        return delays_;
    }

    // The local time the clock reads `ms` after the start: 2 March 2026, 09:00:00.
    static SYSTEMTIME LocalTime(DWORD ms) {
        const SYSTEMTIME start{2026, 3, 1, 2, 9, 0, 0, 0};
        FILETIME at{};
        SystemTimeToFileTime(&start, &at);
        ULARGE_INTEGER ticks{{at.dwLowDateTime, at.dwHighDateTime}};
        ticks.QuadPart += std::uint64_t{ms} * 10'000;
        at = {ticks.LowPart, ticks.HighPart};
        SYSTEMTIME time{};
        FileTimeToSystemTime(&at, &time);
        return time;
    }

private:
    struct Event {
        UINT id = 0;
        UINT delay = 0;
        LPTIMECALLBACK callback = nullptr;
        DWORD_PTR user = 0;
    };

    static MMRESULT WINAPI Caps(LPTIMECAPS caps, UINT) {
        caps->wPeriodMin = 1;
        caps->wPeriodMax = 1'000'000;
        return TIMERR_NOERROR;
    }
    static MMRESULT WINAPI Period(UINT) { return TIMERR_NOERROR; }
    static MMRESULT WINAPI Set(UINT delay, UINT, LPTIMECALLBACK callback, DWORD_PTR user, UINT) {
        ScriptedPacing& self = *current_;
        std::lock_guard<std::mutex> hold(self.lock_);
        self.delays_.push_back(delay);
        self.pending_ = Event{self.nextId_++, delay, callback, user};
        self.alive_.push_back(self.pending_->id);
        self.changed_.notify_all();
        return self.pending_->id;
    }
    static MMRESULT WINAPI Kill(UINT id) {
        ScriptedPacing& self = *current_;
        std::lock_guard<std::mutex> hold(self.lock_);
        const auto alive = std::find(self.alive_.begin(), self.alive_.end(), id);
        if (alive == self.alive_.end()) {
            return MMSYSERR_INVALPARAM;
        }
        self.alive_.erase(alive);
        if (self.pending_ && self.pending_->id == id) {
            self.pending_.reset();
        }
        return TIMERR_NOERROR;
    }
    static constexpr MultimediaTimerApi kApi{Caps, Period, Period, Set, Kill};
    static inline ScriptedPacing* current_ = nullptr;

    std::atomic<DWORD> now_{0};
    std::mutex lock_;
    std::condition_variable changed_;
    std::optional<Event> pending_;  // set, not fired yet
    std::vector<UINT> alive_;       // set, not killed yet
    UINT nextId_ = 1;
    std::vector<UINT> delays_;
};

class IntervalRecordingTest : public AviEncoderTest {
protected:
    void SetUp() override {
        AviEncoderTest::SetUp();
        pacing.Install(environment);
    }
    void TearDown() override {
        // The recorder's timer outlives the recording, not the scripted timer.
        app.pacingTimer.reset();
        AviEncoderTest::TearDown();
    }
    ScriptedPacing pacing;
};

TEST_F(IntervalRecordingTest, TenMinutesAtFiveSecondsPlayInEightSecondsAtTheFrameRate) {
    app.recordIntervalSeconds = 5;
    app.frameRate = 15;
    app.compressionCode = zvp::recording::kMpeg4LowQuality;
    const std::vector<std::uint8_t> picture = MakeTestPicture(2);
    const fs::path file = directory / "ten-minutes.avi";
    Start(file, &picture);
    while (pacing.Now() < 10 * 60 * 1000 && pacing.Fire()) {
        if (pacing.Now() == 60 * 1000) {
            // Chosen during the recording: it waits for the next one.
            app.recordIntervalSeconds = 1;
        }
    }
    EXPECT_EQ(pacing.Now(), 10u * 60 * 1000) << "the recorder stopped setting its wakes";
    EXPECT_TRUE(test_support::WaitUntil([&] { return app.framesDelivered == 121; }))
        << app.framesDelivered;
    RequestStop(app);
    EXPECT_TRUE(WaitPumping(app.finishedEvent, 5000));
    Finish();

    // One picture at the start and one every five seconds after it, each
    // waited for in one wake.
    EXPECT_EQ(pacing.Delays(), std::vector<UINT>(121, 5000));
    const AviSummary summary = ReadAviSummary(file);
    ASSERT_TRUE(summary.valid);
    EXPECT_EQ(summary.totalFrames, 121u);
    EXPECT_EQ(summary.rate, 15u * summary.scale);
    EXPECT_EQ(zvp::recording::testing::ReadWithAviFile(file).frames, 121);
}

TEST_F(IntervalRecordingTest, EachPictureIsStampedWithTheTimeItWasTaken) {
    app.recordIntervalSeconds = 30;
    app.timeStampOn = 1;
    app.compressionCode = zvp::recording::kNoCompression;
    const std::vector<std::uint8_t> picture = MakeTestPicture(6);
    const fs::path file = directory / "stamped.avi";
    Start(file, &picture);
    EXPECT_TRUE(pacing.Fire() && pacing.Fire());
    EXPECT_TRUE(test_support::WaitUntil([&] { return app.framesDelivered == 3; }));
    RequestStop(app);
    EXPECT_TRUE(WaitPumping(app.finishedEvent, 5000));
    Finish();
    ASSERT_EQ(app.framesDelivered, 3u);

    StampDrawing drawing;
    for (std::size_t n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        const SYSTEMTIME at = ScriptedPacing::LocalTime(static_cast<DWORD>(n * 30'000));
        const std::u16string stamp = zvp::recording::FormatStamp(
            true, false, {at.wYear, at.wMonth, at.wDay, at.wHour, at.wMinute, at.wSecond}, u"");
        const std::wstring text(stamp.begin(), stamp.end());
        const int width = drawing.Width(text, static_cast<int>(text.size()));
        const std::vector<std::uint8_t> frame = zvp::recording::testing::DecodeFrame(file, n);
        ASSERT_EQ(frame.size(), kRecordFrameBytes);
        EXPECT_TRUE(StampCells(frame, 0, width) == StampCells(drawing.Draw(text), 0, width))
            << "frame " << n << " is not stamped " << std::string(text.begin(), text.end());
    }
}

TEST(RecorderMessages, TwoStepsShareCodeTwentySevenWithTheirOwnTexts) {
    EXPECT_EQ(RecorderMessage(RecorderStep::kSetSyncPoint)->caption, L"Error (AVI00027)");
    EXPECT_EQ(RecorderMessage(RecorderStep::kSetSyncPoint)->text, L"Fail to set Sync Point  ");
    EXPECT_EQ(RecorderMessage(RecorderStep::kSetSampleData)->text, L"Fail to set DIB Data ");
    EXPECT_EQ(RecorderMessage(RecorderStep::kStartConvert), nullptr);
    EXPECT_EQ(RecorderMessage(RecorderStep::kNone), nullptr);
}

}  // namespace

namespace {

// Start and stop as the program's recording toggle does, with the recorder
// thread it runs.
TEST(RecorderControl, StartsTheRecorderAndStopsItWithTheFileClosed) {
    const fs::path file = fs::temp_directory_path() / "zvp_recorder_control.avi";
    ViewerApp app;
    app.compressionCode = zvp::recording::kMpeg4LowQuality;
    app.outputFileName = SysAllocString(file.wstring().c_str());
    const std::vector<std::uint8_t> picture = MakeTestPicture(3);
    ASSERT_TRUE(StartRecorder(app));
    EXPECT_EQ(app.recordingOn, 1u);
    EXPECT_NE(app.recorderThread, nullptr);
    {
        zvp::ui::CriticalSectionLock lock(app.frameLock);
        app.recordFrame = const_cast<std::uint8_t*>(picture.data());
    }
    Sleep(700);
    StopRecorder(app);
    EXPECT_EQ(app.recordingOn, 0u);
    EXPECT_EQ(app.recorderThread, nullptr);
    EXPECT_TRUE(LastStopEndedWhole());
    const AviSummary summary = ReadAviSummary(file);
    ASSERT_TRUE(summary.valid);
    EXPECT_EQ(summary.handler, "DIV3");
    EXPECT_GE(summary.totalFrames, 3u);
    EXPECT_EQ(summary.totalFrames, app.framesDelivered.load());
    fs::remove(file);
}

}  // namespace

namespace {

// Clicks OK on the first visible message box with the caption, if one shows
// within the time given; says whether one did.
class MessageBoxAnswerer {
public:
    MessageBoxAnswerer(const wchar_t* caption, DWORD timeoutMs)
        : thread_([this, caption, timeoutMs] {
              const DWORD started = GetTickCount();
              while (GetTickCount() - started < timeoutMs && !stop_) {
                  HWND box = FindWindowW(L"#32770", caption);
                  if (box != nullptr && IsWindowVisible(box)) {
                      seen_ = true;
                      PostMessageW(box, WM_COMMAND, IDOK, 0);
                      return;
                  }
                  Sleep(20);
              }
          }) {}
    ~MessageBoxAnswerer() {
        stop_ = true;
        thread_.join();
    }
    bool Seen() const { return seen_; }

private:
    std::atomic<bool> seen_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The recorder fails while the user-interface thread stops it: its message,
// owned by the main window, must reach the user while the stop waits, and
// the recorder, which has left the library, must end by itself rather than
// be taken for stuck and killed.
TEST(RecorderControl, AFailureWhileStoppingIsShownAndTheRecorderEndsByItself) {
    struct Case {
        RecorderStep step;
        const wchar_t* caption;
    };
    const Case cases[] = {
        {RecorderStep::kDeliverEndOfStream, L"Error (AVI00029)"},
        {RecorderStep::kStopConvert, L"Error (AVI00030)"},
    };
    const std::vector<std::uint8_t> picture = MakeTestPicture(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        const fs::path file = fs::temp_directory_path() / "zvp_recorder_stop_failure.avi";
        ViewerApp app;
        app.compressionCode = zvp::recording::kNoCompression;
        app.outputFileName = SysAllocString(file.wstring().c_str());
        app.mainWindow = CreateWindowW(L"STATIC", L"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                       200, 100, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(app.mainWindow, nullptr);
        // The main window's "Ctrl", disabled while recording.
        HWND control = CreateWindowW(L"BUTTON", L"Ctrl", WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, 0,
                                     50, 20, app.mainWindow, nullptr, nullptr, nullptr);
        RecorderEnvironment environment;
        environment.failAt = c.step;
        // As the program's end of a recording: the recorder let go, then the
        // main window told from the recorder thread.
        environment.recordingEnded = [control](ViewerApp& ended) {
            EndRecordingAfterFailure(ended);
            EnableWindow(control, TRUE);
        };
        ASSERT_TRUE(StartRecorderWith(app, environment));
        HANDLE recorder = nullptr;
        ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), app.recorderThread, GetCurrentProcess(),
                                    &recorder, SYNCHRONIZE | THREAD_QUERY_INFORMATION, FALSE, 0));
        {
            zvp::ui::CriticalSectionLock lock(app.frameLock);
            app.recordFrame = const_cast<std::uint8_t*>(picture.data());
        }
        Sleep(500);
        bool seen = false;
        {
            // Longer than the stop's limit, so that a box shown only after a
            // kill would still be seen and the test would not hang.
            MessageBoxAnswerer answerer(c.caption, 2 * kRecorderStopWaitMs);
            StopRecorder(app);
            seen = answerer.Seen();
        }
        DWORD exitCode = STILL_ACTIVE;
        EXPECT_EQ(WaitForSingleObject(recorder, 0), DWORD(WAIT_OBJECT_0));
        GetExitCodeThread(recorder, &exitCode);
        CloseHandle(recorder);
        const bool enabled = IsWindowEnabled(control);
        DestroyWindow(app.mainWindow);

        EXPECT_TRUE(seen);
        EXPECT_FALSE(LastStopEndedWhole());
        EXPECT_EQ(exitCode, 0u) << "the recorder was killed";
        EXPECT_TRUE(enabled) << "the main window was not told";
        EXPECT_EQ(app.recordingOn, 0u);
        EXPECT_EQ(app.recorderThread, nullptr);
        // Everything delivered before the failure stays playable.
        const AviSummary summary = ReadAviSummary(file);
        ASSERT_TRUE(summary.valid);
        EXPECT_GE(summary.videoChunks, 1u);
        fs::remove(file);
    }
}

// A stop between two pictures of an interval recording ends it at once, not
// at the next picture (the stop would give up on the recorder before that),
// with every picture taken so far in the file.
TEST(RecorderControl, AStopBetweenTwoIntervalPicturesEndsAtOnceWithThePicturesTaken) {
    const fs::path file = fs::temp_directory_path() / "zvp_recorder_interval_stop.avi";
    ViewerApp app;
    app.compressionCode = zvp::recording::kNoCompression;
    app.recordIntervalSeconds = 60;
    app.outputFileName = SysAllocString(file.wstring().c_str());
    const std::vector<std::uint8_t> picture = MakeTestPicture(7);
    ASSERT_TRUE(StartRecorder(app));
    {
        zvp::ui::CriticalSectionLock lock(app.frameLock);
        app.recordFrame = const_cast<std::uint8_t*>(picture.data());
    }
    // The first picture is taken at the start.
    ASSERT_TRUE(test_support::WaitUntil([&] { return app.framesDelivered == 1; }));
    StopRecorder(app);
    EXPECT_TRUE(LastStopEndedWhole()) << "the stop gave up on a recorder waiting for its tick";
    EXPECT_EQ(app.framesDelivered, 1u);
    const zvp::recording::testing::AviCheck check = zvp::recording::testing::CheckAviFile(file);
    EXPECT_TRUE(check.Whole()) << check.fault;
    EXPECT_EQ(check.indexedFrames, 1u);
    EXPECT_EQ(zvp::recording::testing::ReadWithAviFile(file).frames, 1);
    fs::remove(file);
}

// A recorder that never comes back to finish (here held on the picture's
// lock, as it could be held inside a library call) is still given up on
// after the limit, and the stop returns.
TEST(RecorderControl, ARecorderStuckPastTheLimitIsEnded) {
    const fs::path file = fs::temp_directory_path() / "zvp_recorder_stuck.avi";
    ViewerApp app;
    app.compressionCode = zvp::recording::kNoCompression;
    app.outputFileName = SysAllocString(file.wstring().c_str());
    ASSERT_TRUE(StartRecorder(app));
    HANDLE recorder = nullptr;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), app.recorderThread, GetCurrentProcess(),
                                &recorder, SYNCHRONIZE | THREAD_QUERY_INFORMATION, FALSE, 0));
    // Past its set-up: the file has its headers.
    for (int wait = 0; wait < 250 && !(fs::exists(file) && fs::file_size(file) > 8192); ++wait) {
        Sleep(20);
    }
    DWORD exitCode = STILL_ACTIVE;
    {
        zvp::ui::CriticalSectionLock lock(app.frameLock);
        Sleep(200);  // the recorder's next tick now waits on the lock
        StopRecorderWithin(app, 300);
        EXPECT_EQ(WaitForSingleObject(recorder, 1000), DWORD(WAIT_OBJECT_0));
        GetExitCodeThread(recorder, &exitCode);
    }
    CloseHandle(recorder);
    EXPECT_EQ(exitCode, 1u) << "the recorder was not ended";
    EXPECT_EQ(WaitForSingleObject(app.finishedEvent, 0), DWORD(WAIT_TIMEOUT));
    EXPECT_EQ(app.recorderThread, nullptr);
    EXPECT_FALSE(LastStopEndedWhole());
    // The ended recorder's file is closed, whole: it can be deleted.
    const zvp::recording::testing::AviCheck check = zvp::recording::testing::CheckAviFile(file);
    EXPECT_TRUE(check.Whole()) << check.fault;
    EXPECT_EQ(zvp::recording::testing::ReadWithAviFile(file).hresult, 0);
    std::error_code error;
    EXPECT_TRUE(fs::remove(file, error)) << error.message();
}

}  // namespace
