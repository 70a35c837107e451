// Still files: BMP and JPEG contents read back independently, and write
// failures that must never look like success.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "imaging/image_processor.h"
#include "imaging/still_file.h"
#include "tests/imaging/synthetic_document.h"

namespace zvp {
namespace {

namespace fs = std::filesystem;

// Gives each test its own empty folder under the system temporary folder, named from the test and
// a random number; anything already there is removed first, and the destructor uses the error_code
// overload so cleanup cannot throw.
class TempFolder {
public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() /
                (std::string("zvp_still_") + info->name() + "_" + std::to_string(std::rand()));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// A file that cannot be opened reads as an empty vector, so the size checks that follow simply
// fail.
std::vector<uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at) {
    // Reads four bytes little-endian. The top byte is widened to uint32_t before the shift by 24,
    // because a promoted int would overflow for bytes of 128 and above. Bytes 78, 0, 0, 0 give 78.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t{bytes[at + 3]} << 24;
}

// The synthetic document as a bottom-up picture, with its header.
struct Still {
    PictureHeader header{};
    std::vector<uint8_t> bits;

    Still(int width, int height) {
        // The image size is width * height * 3 with no row padding, which holds only when a row is
        // a multiple of four bytes; every width used here (32, 64, 320, 640, 1280) is.
        header = {40, width, height, 1, 24, 0, static_cast<uint32_t>(width * height * 3),
                  0,  0,     0,      0};
        const std::vector<uint8_t> topDown = testing::SyntheticDocumentBgr(width, height);
        bits.resize(topDown.size());
        const size_t row = static_cast<size_t>(width) * 3;
        for (int y = 0; y < height; ++y) {
            // Rows are flipped because the picture is bottom-up: for height 512, source row y,
            // counted from the top, goes to row 511 - y.
            std::copy_n(&topDown[y * row], row, &bits[(height - 1 - y) * row]);
        }
    }
};

TEST(StillFile, BmpHasACorrectHeaderAndThePixelsAsTheyAre) {
    TempFolder folder;
    const Still still(640, 512);
    const fs::path path = folder.Path() / "still.bmp";
    ASSERT_EQ(
        1, ImageProcessor().WriteStillFile(path, still.header, still.bits.data(), kStillFormatBmp));
    const std::vector<uint8_t> file = ReadAll(path);
    // 983040 is 640 * 512 * 3. Rows of 1920 bytes need no padding, so the file is the 54-byte
    // header plus the bits unchanged.
    ASSERT_EQ(54u + 983040u, file.size());
    const uint8_t expected[54] = {
        'B', 'M', 0x36, 0x00, 0x0F, 0x00, 0,    0,    0,    0,    54, 0, 0, 0,  // file header
        40,  0,   0,    0,    0x80, 0x02, 0,    0,    0x00, 0x02, 0,  0, 1, 0,
        24,  0,                                        // size, w, h, planes, bits
        0,   0,   0,    0,    0x00, 0x00, 0x0F, 0x00,  // BI_RGB, image size
        0,   0,   0,    0,    0,    0,    0,    0,    0,    0,    0,  0, 0, 0,
        0,   0};
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), file.begin()));
    EXPECT_TRUE(std::equal(still.bits.begin(), still.bits.end(), file.begin() + 54));
    EXPECT_FALSE(fs::exists(TemporaryPathFor(path)));
}

TEST(StillFile, BmpRowsOfOddWidthsArePadded) {
    TempFolder folder;
    ToolkitBitmap bitmap;
    const PictureHeader header = {40, 3, 2, 1, 24, 0, 0, 0, 0, 0, 0};
    // Rows of 3 pixels take 9 bytes and are padded to 12, so two rows are 24 bytes; this buffer
    // already holds them padded.
    const std::vector<uint8_t> bits(24, 9);
    ASSERT_EQ(1, bitmap.CreateFromDib(header, bits.data()));
    const fs::path path = folder.Path() / "odd.bmp";
    ASSERT_EQ(1, SaveFile(path, bitmap, kStillFormatBmp, 24, kBmpQualityFactor));
    const std::vector<uint8_t> file = ReadAll(path);
    ASSERT_EQ(54u + 24u, file.size());
    // Offsets 2 and 34 hold the file size (54 + 24 = 78) and the image size, and both must count
    // the padding.
    EXPECT_EQ(78u, U32At(file, 2));
    EXPECT_EQ(24u, U32At(file, 34));
}

TEST(StillFile, JpegDecodesBackToThePicture) {
    TempFolder folder;
    const Still still(1280, 1024);
    const fs::path path = folder.Path() / "still.jpg";
    ASSERT_EQ(1, ImageProcessor().WriteStillFile(path, still.header, still.bits.data(),
                                                 kStillFormatJpeg));
    std::vector<uint8_t> file = ReadAll(path);
    ASSERT_GT(file.size(), 1000u);
    EXPECT_EQ(0xFF, file[0]);
    EXPECT_EQ(0xD8, file[1]);

    // Owning the decoder through unique_ptr frees it even when an ASSERT returns early.
    std::unique_ptr<void, int (*)(tjhandle)> decoder(tjInitDecompress(), tjDestroy);
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    ASSERT_EQ(0, tjDecompressHeader3(decoder.get(), file.data(), file.size(), &width, &height,
                                     &subsampling, &colourspace));
    EXPECT_EQ(1280, width);
    EXPECT_EQ(1024, height);
    EXPECT_EQ(TJSAMP_422, subsampling);
    std::vector<uint8_t> decoded(still.bits.size());
    // Decoding as bottom-up BGR with a pitch of 0, meaning width * 3, gives the same byte layout
    // as still.bits, so the two compare byte for byte below.
    ASSERT_EQ(0, tjDecompress2(decoder.get(), file.data(), file.size(), decoded.data(), width, 0,
                               height, TJPF_BGR, TJFLAG_BOTTOMUP));
    // Quality 95: close everywhere on average, and upright (not mirrored).
    double squared = 0;
    for (size_t i = 0; i < decoded.size(); ++i) {
        const double d = static_cast<double>(decoded[i]) - still.bits[i];
        squared += d * d;
    }
    const double meanSquared = squared / decoded.size();
    EXPECT_LT(meanSquared, 12.0);
}

TEST(StillFile, JpegQualityFactorTwoIsHighQuality) {
    // Lower factors mean higher quality, with 0 and 255 at the two ends of the range.
    EXPECT_EQ(95, JpegQualityOf(kJpegQualityFactor));
    EXPECT_EQ(100, JpegQualityOf(0));
    EXPECT_GT(JpegQualityOf(2), JpegQualityOf(10));
    EXPECT_EQ(1, JpegQualityOf(255));
}

TEST(StillFile, UnknownFormatsAndDepthsWriteNothing) {
    TempFolder folder;
    const Still still(64, 32);
    ToolkitBitmap bitmap;
    ASSERT_EQ(1, bitmap.CreateFromDib(still.header, still.bits.data()));
    struct FormatCase {
        int format, bits;
    };
    // Each pairing the writer does not accept must return 0 and leave no file behind, not even an
    // empty one.
    for (const FormatCase c : {FormatCase{0, 24}, FormatCase{5, 24}, FormatCase{24, 24},
                               FormatCase{6, 8}, FormatCase{23, 32}}) {
        const fs::path path = folder.Path() / "x.out";
        EXPECT_EQ(0, SaveFile(path, bitmap, c.format, c.bits, 2)) << c.format << "/" << c.bits;
        EXPECT_FALSE(fs::exists(path));
    }
    ToolkitBitmap empty;
    EXPECT_EQ(0, SaveFile(folder.Path() / "e.bmp", empty, kStillFormatBmp, 24, 0));
}

TEST(StillFile, FailuresOfTheRealFileSystemAreReported) {
    TempFolder folder;
    const Still still(64, 32);
    const ImageProcessor processor;
    for (int format : {kStillFormatBmp, kStillFormatJpeg}) {
        // Missing folder.
        const fs::path missing = folder.Path() / "no such folder" / "a.jpg";
        EXPECT_EQ(0, processor.WriteStillFile(missing, still.header, still.bits.data(), format));
        EXPECT_FALSE(fs::exists(missing.parent_path()));
        // A folder already holds the name: the finished file cannot take it.
        const fs::path taken = folder.Path() / "taken.jpg";
        // A folder with content at the target name makes the final replace fail; the folder must
        // survive, and the temporary file must be gone.
        fs::create_directories(taken / "inside");
        EXPECT_EQ(0, processor.WriteStillFile(taken, still.header, still.bits.data(), format));
        EXPECT_TRUE(fs::is_directory(taken));
        EXPECT_FALSE(fs::exists(TemporaryPathFor(taken))) << "temporary file left behind";
    }
}

TEST(StillFile, ASecondSaveUnderTheSameNameReplacesTheFirst) {
    TempFolder folder;
    const Still small(64, 32);
    const Still large(320, 256);
    const fs::path path = folder.Path() / "20080103_090507.jpg";
    const ImageProcessor processor;
    // The name ends in .jpg, yet the format argument decides the contents. The size check shows
    // that the small BMP, 54 + 6144 bytes, replaced the large one.
    ASSERT_EQ(1, processor.WriteStillFile(path, large.header, large.bits.data(), kStillFormatBmp));
    ASSERT_EQ(1, processor.WriteStillFile(path, small.header, small.bits.data(), kStillFormatBmp));
    EXPECT_EQ(54u + 64u * 32u * 3u, fs::file_size(path));
}

// File operations that fail at a chosen step and record what was removed.
class FailingOps final : public FileOps {
public:
    // kFirstWrite fails the first Write and kLastWrite the second, which matches a BMP written as
    // a header and then the pixels; kNone fails nothing.
    enum class Step { kNone, kCreate, kFirstWrite, kLastWrite, kClose, kReplace };
    explicit FailingOps(Step failAt) : failAt_(failAt) {}

    class FakeOutput final : public Output {
    public:
        explicit FakeOutput(FailingOps& ops) : ops_(ops) {}
        // Every call is counted with its size, the failing one included, so bytes totals
        // everything the writer tried to write.
        bool Write(const uint8_t*, size_t size) override {
            ++ops_.writes;
            ops_.bytes += size;
            if (ops_.failAt_ == Step::kFirstWrite && ops_.writes == 1) {
                return false;
            }
            return !(ops_.failAt_ == Step::kLastWrite && ops_.writes == 2);
        }
        bool Close() override {
            ++ops_.closes;
            return ops_.failAt_ != Step::kClose;
        }

    private:
        FailingOps& ops_;
    };

    // The path is recorded before the possible failure, so the test sees which name was tried even
    // when Create returns null.
    std::unique_ptr<Output> Create(const fs::path& path) override {
        created = path;
        if (failAt_ == Step::kCreate) {
            return nullptr;
        }
        return std::make_unique<FakeOutput>(*this);
    }
    bool Replace(const fs::path& from, const fs::path& to) override {
        replacedFrom = from;
        replacedTo = to;
        return failAt_ != Step::kReplace;
    }
    // Only records the path and touches nothing on disk, which is why the target folder here need
    // not exist.
    void Remove(const fs::path& path) override { removed.push_back(path); }

    fs::path created, replacedFrom, replacedTo;
    std::vector<fs::path> removed;
    int writes = 0;
    int closes = 0;
    size_t bytes = 0;

private:
    Step failAt_;
};

TEST(StillFile, EveryFailedStepIsFailureAndRemovesTheTemporaryFile) {
    using Step = FailingOps::Step;
    const Still still(32, 16);
    const fs::path target = fs::path("folder") / "still.bmp";
    struct StepCase {
        Step step;
        int result;
    };
    const StepCase cases[] = {{Step::kNone, 1},      {Step::kCreate, 0}, {Step::kFirstWrite, 0},
                              {Step::kLastWrite, 0},  // disk full on the pixels
                              {Step::kClose, 0},      // disk full on the final flush
                              {Step::kReplace, 0}};
    for (const StepCase& c : cases) {
        FailingOps ops(c.step);
        EXPECT_EQ(c.result, ImageProcessor().WriteStillFile(target, still.header, still.bits.data(),
                                                            kStillFormatBmp, ops))
            << static_cast<int>(c.step);
        // Every case, a failed Create included, starts with the temporary name rather than the
        // target.
        EXPECT_EQ(TemporaryPathFor(target), ops.created);
        // A failed Create leaves nothing to close or remove, so it gets only the check above.
        if (c.step == Step::kNone) {
            EXPECT_EQ(target, ops.replacedTo);
            EXPECT_TRUE(ops.removed.empty());
            // 1590 bytes: a 54-byte header and 32 * 16 * 3 pixel bytes, in rows of 96 bytes that
            // need no padding.
            EXPECT_EQ(54u + 32u * 16u * 3u, ops.bytes);
        } else if (c.step != Step::kCreate) {
            EXPECT_EQ(std::vector<fs::path>{TemporaryPathFor(target)}, ops.removed);
            // Holds for kClose too: the one failed Close still counts, and removal follows it.
            EXPECT_EQ(1, ops.closes) << "the temporary file is closed before removal";
            if (c.step != Step::kReplace) {
                EXPECT_TRUE(ops.replacedTo.empty()) << "a failed write never replaces the target";
            }
        }
    }
}

TEST(StillFile, NamesWithKoreanFoldersWork) {
    TempFolder folder;
    // The folder name comes from a UTF-8 literal and must reach the file system intact.
    const fs::path korean = folder.Path() / fs::path(u8"사진 폴더");
    fs::create_directories(korean);
    const Still still(64, 32);
    const fs::path path = korean / "a.jpg";
    EXPECT_EQ(1, ImageProcessor().WriteStillFile(path, still.header, still.bits.data(),
                                                 kStillFormatJpeg));
    EXPECT_TRUE(fs::exists(path));
}

// Folders whose still names fit the platform's path limit while the
// temporary name beside them would not; the finished files replace earlier
// ones as anywhere else.
TEST(StillFile, FoldersNearThePathLimitTakeStills) {
    TempFolder folder;
    const Still still(64, 32);
    const std::string name = "2026-12-13 11-22-33.jpg";  // a Quick Save name
    // All three lengths stay below the 260-character limit; 259 is the longest path that fits it
    // with its terminator.
    for (std::size_t targetLength : {250u, 255u, 259u}) {
        SCOPED_TRACE(targetLength);
        const std::size_t base = folder.Path().native().size() + 1;
        // The folder leaves room for a separator and the 23-character name, so for 259 it is 235
        // characters.
        const std::size_t folderLength = targetLength - name.size() - 1;
        ASSERT_GT(folderLength, base + 1);
        // Made of folders short enough to be created one by one.
        fs::path deep = folder.Path() / std::to_string(targetLength);
        while (deep.native().size() < folderLength) {
            // Each segment takes what is left less one for its separator, and at most 100: going
            // from 60 characters toward 235, a segment of 100 reaches 161 and then one of 73
            // reaches 235.
            const std::size_t room = folderLength - deep.native().size() - 1;
            deep /= std::string(std::min<std::size_t>(room, 100), 'd');
        }
        ASSERT_EQ(deep.native().size(), folderLength);
        std::error_code error;
        fs::create_directories(deep, error);
        if (error) {
            // Skipping ends the whole test here, the remaining lengths included.
            GTEST_SKIP() << "this system cannot make a folder of " << folderLength
                         << " characters: " << error.message();
        }
        const fs::path target = deep / name;
        ASSERT_EQ(target.native().size(), targetLength);
        // The second format writes to the same name, so this also checks replacing a file at this
        // length.
        for (int format : {kStillFormatBmp, kStillFormatJpeg}) {
            EXPECT_EQ(1, ImageProcessor().WriteStillFile(target, still.header, still.bits.data(),
                                                         format));
        }
        EXPECT_TRUE(fs::exists(target));
        EXPECT_FALSE(fs::exists(TemporaryPathFor(target)));
    }
}

TEST(StillFile, FullPathsTakeTheFormWithoutAPathLimit) {
    // Drive paths with either slash get the prefix and backslashes, and server shares get the UNC
    // form. Prefixed, relative and drive-relative paths stay as they are, since only a full path
    // can take the prefix.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"C:\\Users\\a\\2026.jpg", L"\\\\?\\C:\\Users\\a\\2026.jpg"},
        {L"d:/stills/a.bmp", L"\\\\?\\d:\\stills\\a.bmp"},
        {L"\\\\server\\share\\a.jpg", L"\\\\?\\UNC\\server\\share\\a.jpg"},
        {L"\\\\?\\C:\\a.jpg", L"\\\\?\\C:\\a.jpg"},
        {L"relative\\a.jpg", L"relative\\a.jpg"},
        {L"C:a.jpg", L"C:a.jpg"},  // relative to the drive's current folder
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(ExtendedLengthForm(path), expected) << std::wstring(path).size();
    }
}

}  // namespace
}  // namespace zvp
