/*
 * Tests SaveStill in its two modes: quick save, where the mode argument is 1 and the folder comes
 * from the QuickCap setting, and Save As, where the mode is 0 and the user types a name into the
 * save dialog. The fixture swaps in a fixed clock, a registry test key for settings and a writer
 * that records each call, so most tests never touch the disk. It also captures message boxes, so
 * error captions and texts can be checked. Save As tests start a helper thread that finds the
 * dialog and types a name or cancels it. One test swaps the recorder for WriteWithToolkit and
 * checks the files it really writes.
 */
#include "imaging/still_saving.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "tools/harness/common_dialogs.h"
#include "tests/settings/registry_test_key.h"
#include "ui/message_box.h"

namespace zvp {
namespace {

namespace fs = std::filesystem;

// One recorded writer call: the bits pointer is compared for identity with the fixture's buffer,
// and width is taken from the header the writer received.
struct WriteCall {
    std::wstring path;
    int formatCode;
    const BYTE* bits;
    LONG width;
};

class SaveStillTest : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, temp);
        // The process id makes the folder name differ from that of any other test process running
        // at the same time, and remove_all clears what an earlier run with the same id left
        // behind.
        folder_ = fs::path(temp) / (L"zvp-stills-" + std::to_wstring(::GetCurrentProcessId()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);

        // A 4 x 2 picture at 24 bits has rows of 12 bytes, already a multiple of 4, so two rows
        // need exactly the 24 bytes of bits_ and biSizeImage.
        info_.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, 2, 1, 24, BI_RGB, 24, 0, 0, 0, 0};
        options_.settings = key_.location();
        // A fixed clock makes every quick save in this fixture aim at the name
        // 20080103_090507.jpg.
        options_.now = [] { return LocalTimeStamp{2008, 1, 3, 9, 5, 7}; };
        // The recorder returns writeResult_, so a test can make the write fail by setting it to 0
        // without any file being involved.
        options_.write = [this](const std::wstring& path, const BITMAPINFO& info, const BYTE* bits,
                                int formatCode) {
            calls_.push_back({path, formatCode, bits, info.bmiHeader.biWidth});
            return writeResult_;
        };
    }
    void TearDown() override {
        // The save dialog moves the current folder to where it saved.
        fs::current_path(folder_.parent_path());
        // Stepping into the parent first lets remove_all delete the folder, and the error_code
        // form keeps a failed cleanup from throwing out of TearDown.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // A folder inside the test's own, padded to `length` characters.
    std::wstring FolderOfLength(size_t length) const {
        // Pads with 'y' to exactly `length` characters, so `length` must be at least the length of
        // the base path.
        const std::wstring base = folder_.wstring() + L"\\";
        return base + std::wstring(length - base.size(), L'y');
    }

    int Quick() { return SaveStill(nullptr, info_, bits_, 1, options_); }

    // Runs Save As while a helper answers the dialog with `typed`, or cancels
    // it when `typed` is empty.
    int SaveAs(const std::wstring& typed) {
        // The helper is started before SaveStill because SaveStill does not return on this thread
        // until the dialog has been answered.
        auto answer = std::async(std::launch::async, [typed] {
            const HWND dialog =
                harness::WaitForDialog(::GetCurrentProcessId(), harness::kSaveDialogTitle);
            if (dialog == nullptr) {
                return false;
            }
            return typed.empty() ? harness::AnswerDialog(dialog, IDCANCEL)
                                 : harness::AnswerSaveDialog(dialog, typed);
        });
        const int result = SaveStill(nullptr, info_, bits_, 0, options_);
        // get() waits for the helper, and false means it never found the dialog or could not
        // answer it.
        EXPECT_TRUE(answer.get()) << "the save dialog was not answered";
        return result;
    }

    std::vector<ui::ShownMessage> Messages() const { return messages_.Messages(); }

    // Captures every message box shown during the test, for Messages() to read back.
    ui::ScopedMessageCapture messages_;
    RegistryTestKey key_;
    fs::path folder_;
    BITMAPINFO info_{};
    BYTE bits_[24] = {};
    StillSaveOptions options_;
    std::vector<WriteCall> calls_;
    // The value the recorder returns for each write: 1 for success and 0 for failure.
    int writeResult_ = 1;
};

TEST_F(SaveStillTest, QuickSaveWritesATimeStampedJpegIntoANewFolder) {
    const fs::path quick = folder_ / L"QuickCap";
    key_.PutString(L"QuickCap", quick.wstring());
    EXPECT_EQ(Quick(), 1);
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].path, quick.wstring() + L"\\20080103_090507.jpg");
    // The recorder is expected to receive format code 23 for a quick save; the same code goes with
    // JPEG names in the Save As test.
    EXPECT_EQ(calls_[0].formatCode, 23);
    EXPECT_EQ(calls_[0].bits, bits_);
    EXPECT_EQ(calls_[0].width, 4);
    // The QuickCap folder did not exist beforehand, so this shows that quick save creates it.
    EXPECT_TRUE(fs::is_directory(quick));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(SaveStillTest, QuickSaveAtTheLongestFolderStillWrites) {
    const std::wstring longest = FolderOfLength(kMaxQuickSaveFolder);
    key_.PutString(L"QuickCap", longest);
    EXPECT_EQ(Quick(), 1);
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].path.size(), kStillPathCapacity - 1);
}

// With the clock fixed, both saves get the same stamped name, so no suffix or counter is added to
// keep them apart.
TEST_F(SaveStillTest, QuickSaveTwiceInOneSecondUsesTheSameName) {
    key_.PutString(L"QuickCap", folder_.wstring());
    EXPECT_EQ(Quick(), 1);
    EXPECT_EQ(Quick(), 1);
    ASSERT_EQ(calls_.size(), 2u);
    EXPECT_EQ(calls_[0].path, calls_[1].path);
}

// The writes column tells the failures apart: a failing writer was called once, while a folder
// that is too long is refused before any write.
TEST_F(SaveStillTest, QuickSaveFailuresAreReportedAsAig00004) {
    const struct {
        const char* what;
        std::wstring folder;
        int writeResult;
        size_t writes;
    } cases[] = {
        {"the writer fails", folder_.wstring(), 0, 1},
        {"a folder of 240 characters leaves no room for the name",
         FolderOfLength(kMaxQuickSaveFolder + 1), 1, 0},
        {"a folder too long to read", FolderOfLength(300), 1, 0},
    };
    for (const auto& c : cases) {
        // A capture scoped to each case, so every case sees only its own message.
        ui::ScopedMessageCapture messages;
        calls_.clear();
        key_.PutString(L"QuickCap", c.folder);
        writeResult_ = c.writeResult;
        EXPECT_EQ(Quick(), 0) << c.what;
        EXPECT_EQ(calls_.size(), c.writes) << c.what;
        const auto shown = messages.Messages();
        ASSERT_EQ(shown.size(), 1u) << c.what;
        EXPECT_EQ(shown[0].caption, L"Error (AIG00004)");
        EXPECT_EQ(shown[0].text, L"이미지 저장에 실패하였습니다. ");
        EXPECT_EQ(shown[0].icon, ui::MessageIcon::Stop);
    }
}

// The format is chosen from the typed name in any letter case: 23 for jpg and 6 for bmp.
TEST_F(SaveStillTest, SaveAsChoosesTheFormatFromTheTypedName) {
    const struct {
        const wchar_t* name;
        int formatCode;
    } cases[] = {
        {L"upper.JPG", 23},
        {L"lower.bmp", 6},
        {L"mixed.Jpg", 23},
    };
    for (const auto& c : cases) {
        calls_.clear();
        const fs::path path = folder_ / c.name;
        EXPECT_EQ(SaveAs(path.wstring()), 1);
        ASSERT_EQ(calls_.size(), 1u);
        EXPECT_EQ(calls_[0].path, path.wstring());  // the name as typed
        EXPECT_EQ(calls_[0].formatCode, c.formatCode);
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(SaveStillTest, SaveAsRefusesOtherExtensionsWithAig00003) {
    // The ".jpeg" name is refused before the writer is called, with a message of its own.
    EXPECT_EQ(SaveAs((folder_ / L"picture.jpeg").wstring()), 0);
    EXPECT_TRUE(calls_.empty());
    const auto shown = Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, L"Error (AIG00003)");
    EXPECT_EQ(shown[0].text,
              L"이미지 저장에 실패하였습니다.\nBMP와 JPEG형식의 포맷만 지원합니다.  ");
    EXPECT_EQ(shown[0].icon, ui::MessageIcon::Stop);
}

TEST_F(SaveStillTest, SaveAsReportsAFailedWrite) {
    writeResult_ = 0;
    // With the writer failing, Save As reports AIG00004, the same caption quick save uses.
    EXPECT_EQ(SaveAs((folder_ / L"x.bmp").wstring()), 0);
    const auto shown = Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, L"Error (AIG00004)");
}

// The first bytes of a written file.
std::string Signature(const fs::path& path) {
    // Reads at most two bytes, and the resize trims the string to what fread returned, so a
    // shorter file gives a shorter string and a file that cannot be opened gives an empty one.
    std::string bytes(2, '\0');
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (file == nullptr) {
        return "";
    }
    bytes.resize(fread(bytes.data(), 1, bytes.size(), file));
    fclose(file);
    return bytes;
}

TEST_F(SaveStillTest, TheToolkitWriterWritesBmpAndJpegFiles) {
    options_.write = WriteWithToolkit;
    EXPECT_EQ(SaveAs((folder_ / L"real.JPG").wstring()), 1);
    EXPECT_EQ(Signature(folder_ / L"real.JPG"), "\xFF\xD8");
    EXPECT_EQ(SaveAs((folder_ / L"real.bmp").wstring()), 1);
    EXPECT_EQ(Signature(folder_ / L"real.bmp"), "BM");
    // The expected size is the 24 pixel bytes plus 54 bytes of BMP headers.
    EXPECT_EQ(fs::file_size(folder_ / L"real.bmp"), 54u + 24u);

    key_.PutString(L"QuickCap", (folder_ / L"Quick").wstring());
    EXPECT_EQ(Quick(), 1);
    EXPECT_EQ(Signature(folder_ / L"Quick" / L"20080103_090507.jpg"), "\xFF\xD8");
    // A second Quick Save within the same second replaces the first file.
    bits_[0] = 0xFF;
    EXPECT_EQ(Quick(), 1);
    EXPECT_EQ(Signature(folder_ / L"Quick" / L"20080103_090507.jpg"), "\xFF\xD8");
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_ / L"Quick")) {
        ++files;
    }
    EXPECT_EQ(files, 1u);
    EXPECT_TRUE(Messages().empty());

    // A folder that cannot be made fails the write, reported as AIG00004.
    key_.PutString(L"QuickCap", (folder_ / L"missing" / L"deeper").wstring());
    EXPECT_EQ(Quick(), 0);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].caption, L"Error (AIG00004)");
}

TEST_F(SaveStillTest, CancellingSaveAsReturnsZeroSilently) {
    // An empty name makes the helper press Cancel, which must give 0 with no write and no message.
    EXPECT_EQ(SaveAs(L""), 0);
    EXPECT_TRUE(calls_.empty());
    EXPECT_TRUE(Messages().empty());
}

}  // namespace
}  // namespace zvp
