// Copy under Wine: which picture goes on the clipboard, as what, and the
// report when another program holds the clipboard.
#include "app/picture_clipboard.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <thread>
#include <vector>

#include "app/live_pipeline.h"
#include "app/viewer_app.h"
#include "tests/support/wait.h"
#include "ui/message_box.h"

namespace {

// A picture of `width` × `height` whose bytes tell it apart from others.
std::vector<uint8_t> PictureBytes(uint32_t width, uint32_t height, uint8_t seed) {
    std::vector<uint8_t> bits(static_cast<size_t>(width) * 3 * height);
    for (size_t i = 0; i < bits.size(); ++i) {
        bits[i] = static_cast<uint8_t>(seed + i * 7);
    }
    return bits;
}

// The CF_DIB on the clipboard now, empty when there is none.
std::vector<uint8_t> ClipboardDib() {
    std::vector<uint8_t> dib;
    if (!::OpenClipboard(nullptr)) {
        return dib;
    }
    if (HANDLE data = ::GetClipboardData(CF_DIB)) {
        if (const auto* bytes = static_cast<const uint8_t*>(::GlobalLock(data))) {
            dib.assign(bytes, bytes + ::GlobalSize(data));
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return dib;
}

void EmptyTheClipboard() {
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::CloseClipboard();
}

// The DIB Copy should give for a picture: the header, then the rows.
std::vector<uint8_t> ExpectedDib(uint32_t width, uint32_t height,
                                 const std::vector<uint8_t>& bits) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = static_cast<LONG>(width);
    header.biHeight = static_cast<LONG>(height);
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(bits.size());
    std::vector<uint8_t> dib(sizeof(header) + bits.size());
    std::memcpy(dib.data(), &header, sizeof(header));
    std::memcpy(dib.data() + sizeof(header), bits.data(), bits.size());
    return dib;
}

class PictureClipboard : public ::testing::Test {
protected:
    void SetUp() override {
        main_ = ::CreateWindowExW(0, L"STATIC", L"main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
        ASSERT_NE(main_, nullptr);
        app_.mainWindow = main_;
        ASSERT_NO_FATAL_FAILURE(EmptyTheClipboard());
    }
    void TearDown() override {
        // The still's bits belong to the test, not to the movable heap.
        app_.stillBits = nullptr;
        ::DestroyWindow(main_);
    }

    void ShowStill(std::vector<uint8_t>& bits, uint32_t width, uint32_t height) {
        app_.stillInfo.bmiHeader.biWidth = static_cast<LONG>(width);
        app_.stillInfo.bmiHeader.biHeight = static_cast<LONG>(height);
        app_.stillBits = bits.data();
        app_.stillShown = 1;
    }

    ViewerApp app_;
    HWND main_ = nullptr;
    zvp::ui::ScopedMessageCapture messages_;
};

TEST_F(PictureClipboard, CopiesTheStillWhileOneIsShownElseTheNewestLivePicture) {
    std::vector<uint8_t> live = PictureBytes(640, 512, 1);
    std::vector<uint8_t> still = PictureBytes(1280, 1024, 2);
    PublishPaintedPicture(app_, live.data(), 640, 512);
    EXPECT_TRUE(PictureToCopyExists(app_));
    ASSERT_TRUE(CopyPictureToClipboard(app_));
    EXPECT_EQ(ClipboardDib(), ExpectedDib(640, 512, live));

    // A still kept at full resolution is copied whole, as Save As keeps it.
    ShowStill(still, 1280, 1024);
    ASSERT_TRUE(CopyPictureToClipboard(app_));
    EXPECT_EQ(ClipboardDib(), ExpectedDib(1280, 1024, still));
    EXPECT_TRUE(messages_.Messages().empty());
}

TEST_F(PictureClipboard, TheDrawingIsOnTheCopyAndNotOnThePicture) {
    std::vector<uint8_t> live = PictureBytes(640, 512, 5);
    const std::vector<uint8_t> liveBefore = live;
    PublishPaintedPicture(app_, live.data(), 640, 512);
    // A dot drawn at picture pixel (100, 20) of the Half view.
    app_.penDrawing.BeginStroke(zvp::PenColour::kGreen, zvp::PenPointOfPixel(100, 20, 640, 512));
    std::vector<uint8_t> expected = liveBefore;
    const zvp::PenRgb green = zvp::RgbOf(zvp::PenColour::kGreen);
    for (int y = 19; y <= 21; ++y) {
        for (int x = 99; x <= 101; ++x) {
            uint8_t* pixel = expected.data() + (511 - y) * 640 * 3 + x * 3;
            pixel[0] = green.blue;
            pixel[1] = green.green;
            pixel[2] = green.red;
        }
    }
    ASSERT_TRUE(CopyPictureToClipboard(app_));
    EXPECT_EQ(ClipboardDib(), ExpectedDib(640, 512, expected));
    EXPECT_EQ(live, liveBefore);

    // On a still of the full resolution it lands on the same spot of the
    // document, three of the still's pixels wide.
    std::vector<uint8_t> still = PictureBytes(1280, 1024, 6);
    const std::vector<uint8_t> stillBefore = still;
    ShowStill(still, 1280, 1024);
    ASSERT_TRUE(CopyPictureToClipboard(app_));
    const std::vector<uint8_t> dib = ClipboardDib();
    ASSERT_EQ(dib.size(), sizeof(BITMAPINFOHEADER) + still.size());
    int greenPixels = 0;
    for (size_t i = sizeof(BITMAPINFOHEADER); i + 2 < dib.size(); i += 3) {
        greenPixels += dib[i] == green.blue && dib[i + 1] == green.green && dib[i + 2] == green.red;
    }
    EXPECT_EQ(greenPixels, 9);
    const uint8_t* centre =
        dib.data() + sizeof(BITMAPINFOHEADER) + (1023 - 41) * 1280 * 3 + 200 * 3;
    EXPECT_EQ(centre[1], green.green);
    EXPECT_EQ(still, stillBefore);
}

TEST_F(PictureClipboard, WithoutAPictureNothingIsCopiedOrReported) {
    std::vector<uint8_t> live = PictureBytes(320, 256, 3);
    PublishPaintedPicture(app_, live.data(), 320, 256);
    // The painter released its picture at the stop; no still was made.
    WithdrawRecordFrame(app_, live.data());
    EXPECT_FALSE(PictureToCopyExists(app_));
    EXPECT_FALSE(CopyPictureToClipboard(app_));
    EXPECT_TRUE(ClipboardDib().empty());
    EXPECT_TRUE(messages_.Messages().empty());
}

TEST_F(PictureClipboard, AClipboardHeldElsewhereIsReportedAndTheNextCopyWorks) {
    std::vector<uint8_t> live = PictureBytes(320, 256, 4);
    PublishPaintedPicture(app_, live.data(), 320, 256);

    // Another thread opens the clipboard and keeps it until told.
    HANDLE release = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(release, nullptr);
    bool opened = false;
    std::thread holder([&] {
        opened = ::OpenClipboard(nullptr) != FALSE;
        ::WaitForSingleObject(release, 20000);
        if (opened) {
            ::CloseClipboard();
        }
    });
    test_support::WaitUntil([&] { return opened; });
    ASSERT_TRUE(opened);

    EXPECT_FALSE(CopyPictureToClipboard(app_));
    const std::vector<zvp::ui::ShownMessage> shown = messages_.Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].owner, main_);
    EXPECT_EQ(shown[0].caption, L"Error (AIG00005)");
    EXPECT_EQ(shown[0].text, L"그림을 클립보드에 복사할 수 없습니다.");
    EXPECT_EQ(shown[0].icon, zvp::ui::MessageIcon::Exclamation);

    ::SetEvent(release);
    holder.join();
    ::CloseHandle(release);
    ASSERT_TRUE(CopyPictureToClipboard(app_));
    EXPECT_EQ(ClipboardDib(), ExpectedDib(320, 256, live));
    EXPECT_EQ(messages_.Messages().size(), 1u);
}

}  // namespace
