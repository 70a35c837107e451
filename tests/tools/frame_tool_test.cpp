// zvp-frame: its command line, the pictures it writes for each frame size and
// mode, and failures that leave one line and no file behind.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "imaging/image_processor.h"
#include "tests/imaging/synthetic_document.h"
#include "tools/frame_tool/frame_tool.h"

namespace zvp {
namespace {

namespace fs = std::filesystem;

// The fixture gives each test a fresh temporary folder for its frames and pictures, removed
// afterwards. Its Run calls the tool's main with an in-memory error stream.
class FrameToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder name joins the test's name and a rand() number, and remove_all then clears
        // anything already at that path.
        folder_ = fs::temp_directory_path() / (std::string("zvp_frame_tool_") + info->name() + "_" +
                                               std::to_string(std::rand()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        fs::remove_all(folder_, ignored);
    }

    std::string PathOf(std::string_view name) const { return (folder_ / name).string(); }

    // A synthetic document frame of the given size written as the camera sends it.
    std::string WriteFrame(std::string_view name, int width, int height) {
        const std::vector<uint8_t> frame = testing::SyntheticDocumentFrame(width, height);
        const std::string path = PathOf(name);
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the tool reads it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(frame.data()),
                   static_cast<std::streamsize>(frame.size()));
        return path;
    }

    // Runs the tool as its main does; the error stream's text lands in `errors_`.
    int Run(std::vector<std::string> arguments) {
        // The views point into `arguments`, which outlives the FrameToolMain call.
        const std::vector<std::string_view> views(arguments.begin(), arguments.end());
        // Cleared on each run, so a test that runs the tool several times sees only the last run's
        // text.
        errors_.str("");
        return FrameToolMain(views, errors_);
    }

    fs::path folder_;
    std::ostringstream errors_;
};

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads every byte unchanged. A file that cannot be opened gives an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int32_t I32At(const std::vector<uint8_t>& bytes, size_t at) {
    // Little-endian, with the byte at `at` lowest. The top byte is widened to uint32_t before the
    // shift by 24, so a value of 128 or more does not overflow an int.
    return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                uint32_t{bytes[at + 3]} << 24);
}

// A 14-byte file header plus a 40-byte info header, with no palette. For the tested widths, width
// times 3 is already a multiple of 4, so rows carry no padding.
constexpr size_t kBmpPixelsAt = 54;

// The bottom-up pixels of a BMP the tool wrote, checked for its size.
std::vector<uint8_t> BmpPixels(const std::string& path, int width, int height) {
    const std::vector<uint8_t> file = ReadAll(path);
    // The file must be exactly header plus pixels, for example 54 + 320 × 256 × 3 = 245814 bytes.
    EXPECT_EQ(kBmpPixelsAt + static_cast<size_t>(width) * height * 3, file.size());
    // A file shorter than the header gets no header checks, so the indexing below stays in bounds.
    if (file.size() < kBmpPixelsAt) {
        return {};
    }
    EXPECT_EQ('B', file[0]);
    EXPECT_EQ('M', file[1]);
    // Width sits at offset 18 and height at offset 22. A positive height means the rows run
    // bottom-up.
    EXPECT_EQ(width, I32At(file, 18));
    EXPECT_EQ(height, I32At(file, 22));
    return {file.begin() + kBmpPixelsAt, file.end()};
}

// The picture the viewer's own conversion makes of the frame in a mode
// without the filter pass.
std::vector<uint8_t> ConvertedAsTheViewerDoes(const std::string& framePath, uint8_t mode,
                                              uint8_t threshold) {
    const std::vector<uint8_t> frame = ReadAll(framePath);
    // A frame holds two bytes per pixel and a picture three. For example, 320 × 256 gives 163840
    // frame bytes and 245760 picture bytes.
    std::vector<uint8_t> picture(frame.size() / 2 * 3);
    uint32_t histogram[kHistogramBins];
    // Bottom-up rows match the order the BMP stores, so the two buffers compare byte for byte.
    ConvertFrame(picture.data(), frame.data(), frame.size(), histogram, threshold, mode,
                 RowOrder::kBottomUp);
    return picture;
}

TEST(FrameToolArguments, AcceptsTheFilesAndEachOptionWithinItsRange) {
    struct Case {
        std::vector<std::string_view> arguments;
        std::string_view output;
        uint8_t mode;
        uint8_t threshold;
        int rotate;
        int sharpen;
    };
    // The first row shows the defaults: mode 128, threshold 128, rotate 0 and sharpen 8. Options
    // may come before, between or after the two file names.
    const Case cases[] = {
        {{"in.raw", "out.bmp"}, "out.bmp", 128, 128, 0, 8},
        {{"--mode", "96", "in.raw", "--threshold", "0", "out.jpg"}, "out.jpg", 96, 0, 0, 8},
        {{"in.raw", "out.bmp", "--mode", "3", "--rotate", "-180"}, "out.bmp", 3, 128, -180, 8},
        {{"in.raw", "o.bmp", "--rotate", "180", "--sharpen", "16"}, "o.bmp", 128, 128, 180, 16},
        {{"in.raw", "out.bmp", "--threshold", "255", "--sharpen", "0"}, "out.bmp", 128, 255, 0, 0},
    };
    for (const Case& c : cases) {
        FrameToolOptions options;
        std::string error;
        ASSERT_TRUE(ParseFrameToolArguments(c.arguments, options, error)) << error;
        EXPECT_EQ("in.raw", options.input);
        EXPECT_EQ(c.output, options.output);
        EXPECT_EQ(c.mode, options.mode);
        EXPECT_EQ(c.threshold, options.threshold);
        EXPECT_EQ(c.rotate, options.rotateDegrees);
        EXPECT_EQ(c.sharpen, options.sharpenAmount);
    }
}

TEST_F(FrameToolTest, RefusesACommandLineItDoesNotUnderstandWithOneLine) {
    // Each line must be refused with exit code 2. The lines cover no files or one, three files, an
    // option with no value, mode 0 or 5, a number with trailing letters, threshold 256, rotate
    // 181, an empty rotation, sharpen -1 or 17, and an unknown option.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"in.raw"},
        {"in.raw", "out.bmp", "extra.bmp"},
        {"in.raw", "out.bmp", "--mode"},
        {"in.raw", "out.bmp", "--mode", "0"},
        {"in.raw", "out.bmp", "--mode", "5"},
        {"in.raw", "out.bmp", "--mode", "12x"},
        {"in.raw", "out.bmp", "--threshold", "256"},
        {"in.raw", "out.bmp", "--rotate", "181"},
        {"in.raw", "out.bmp", "--rotate", ""},
        {"in.raw", "out.bmp", "--sharpen", "-1"},
        {"in.raw", "out.bmp", "--sharpen", "17"},
        {"in.raw", "out.bmp", "--brightness", "3"},
    };
    for (const auto& arguments : cases) {
        EXPECT_EQ(2, Run(arguments)) << ::testing::PrintToString(arguments);
        const std::string text = errors_.str();
        EXPECT_TRUE(text.starts_with("zvp-frame: ")) << text;
        // Exactly one newline, so each complaint is a single line.
        EXPECT_EQ(1, std::count(text.begin(), text.end(), '\n')) << text;
    }
}

TEST_F(FrameToolTest, EachFrameSizeBecomesAPictureOfItsGeometry) {
    struct Case {
        int width;
        int height;
        uint8_t mode;
    };
    // Three frame sizes, plus a second mode at 640 × 512. None of these modes takes the filter
    // pass, so the tool must match ConvertFrame byte for byte.
    const Case cases[] = {{320, 256, 128}, {640, 512, 64}, {1280, 1024, 96}, {640, 512, 144}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const std::string input = WriteFrame("frame.raw", c.width, c.height);
        // The upper-case extension must still be accepted as a BMP.
        const std::string output = PathOf("picture.BMP");
        ASSERT_EQ(0, Run({input, output, "--mode", std::to_string(c.mode), "--threshold", "90"}))
            << errors_.str();
        EXPECT_EQ(BmpPixels(output, c.width, c.height),
                  ConvertedAsTheViewerDoes(input, c.mode, 90));
    }
}

TEST_F(FrameToolTest, FilterModesTakeTheirParametersAsTheFilterDialogGivesThem) {
    const std::string input = WriteFrame("frame.raw", 320, 256);
    // The default conversion, mode 128 at threshold 128, is the reference that filter modes 3 and
    // 4 are held against.
    const std::vector<uint8_t> colour = ConvertedAsTheViewerDoes(input, 128, 128);
    const std::string output = PathOf("filtered.bmp");

    ASSERT_EQ(0, Run({input, output, "--mode", "3", "--rotate", "0"})) << errors_.str();
    EXPECT_EQ(colour, BmpPixels(output, 320, 256)) << "a rotation by 0 keeps the picture";

    ASSERT_EQ(0, Run({input, output, "--mode", "3", "--rotate", "180"})) << errors_.str();
    std::vector<uint8_t> turned(colour.size());
    const size_t pixels = colour.size() / 3;
    for (size_t i = 0; i < pixels; ++i) {
        // Pixel i of the turned picture is pixel (count - 1 - i) of the original. Reversing the
        // pixel order reverses both the rows and the columns.
        std::copy_n(&colour[(pixels - 1 - i) * 3], 3, &turned[i * 3]);
    }
    EXPECT_EQ(turned, BmpPixels(output, 320, 256)) << "half a turn flips both ways";

    ASSERT_EQ(0, Run({input, output, "--mode", "4", "--sharpen", "0"})) << errors_.str();
    EXPECT_EQ(colour, BmpPixels(output, 320, 256)) << "sharpening by 0 keeps the picture";
    ASSERT_EQ(0, Run({input, output, "--mode", "4", "--sharpen", "16"})) << errors_.str();
    // Sharpening by 16 must change the picture, which shows that the amount reaches the filter.
    EXPECT_NE(colour, BmpPixels(output, 320, 256));

    ASSERT_EQ(0, Run({input, output, "--mode", "1"})) << errors_.str();
    EXPECT_NE(colour, BmpPixels(output, 320, 256)) << "edges differ from the picture";
}

TEST_F(FrameToolTest, JpegOutputDecodesToTheFramesGeometry) {
    const std::string input = WriteFrame("frame.raw", 640, 512);
    const std::string output = PathOf("picture.jpeg");
    ASSERT_EQ(0, Run({input, output})) << errors_.str();
    const std::vector<uint8_t> file = ReadAll(output);
    // unique_ptr with tjDestroy releases the decompressor even when an ASSERT returns early.
    std::unique_ptr<void, int (*)(tjhandle)> decoder(tjInitDecompress(), tjDestroy);
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    // Only the header is decoded. The geometry is all that is checked, since JPEG compression is
    // lossy.
    ASSERT_EQ(0, tjDecompressHeader3(decoder.get(), file.data(), file.size(), &width, &height,
                                     &subsampling, &colourspace));
    EXPECT_EQ(640, width);
    EXPECT_EQ(512, height);
}

TEST_F(FrameToolTest, FailuresSayWhyInOneLineAndLeaveNoFile) {
    const std::string frame = WriteFrame("frame.raw", 320, 256);
    std::vector<uint8_t> shortFrame = ReadAll(frame);
    // One byte short of 320 × 256 × 2 = 163840, so the error must name 163839 bytes.
    shortFrame.pop_back();
    const std::string truncated = PathOf("short.raw");
    std::ofstream(truncated, std::ios::binary)
        .write(reinterpret_cast<const char*>(shortFrame.data()),
               static_cast<std::streamsize>(shortFrame.size()));
    struct Case {
        std::string input;
        std::string output;
        std::string_view reason;
    };
    // These failures exit with 1, unlike the command-line errors, which exit with 2. The .png case
    // shows that an unsupported extension is refused and writes nothing.
    const Case cases[] = {
        {truncated, PathOf("out.bmp"), "163839 bytes"},
        {PathOf("missing.raw"), PathOf("out.bmp"), "cannot read"},
        {frame, PathOf("no such folder/out.bmp"), "cannot write"},
        {frame, PathOf("out.png"), ".bmp, .jpg or .jpeg"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(1, Run({c.input, c.output}));
        const std::string text = errors_.str();
        EXPECT_TRUE(text.starts_with("zvp-frame: ")) << text;
        EXPECT_NE(std::string::npos, text.find(c.reason)) << text;
        EXPECT_EQ(1, std::count(text.begin(), text.end(), '\n')) << text;
        // No failure may leave a file at the output path, including a failure that comes before
        // the tool writes anything.
        EXPECT_FALSE(fs::exists(c.output)) << c.output;
    }
}

TEST_F(FrameToolTest, AFailedRunLeavesAnExistingOutputAsItWas) {
    const std::string output = PathOf("kept.bmp");
    std::ofstream(output) << "an earlier picture";
    const std::string truncated = PathOf("short.raw");
    // The input is far too short to be any frame, so the run must fail.
    std::ofstream(truncated, std::ios::binary) << "not a frame";
    EXPECT_EQ(1, Run({truncated, output}));
    const std::vector<uint8_t> kept = ReadAll(output);
    // The earlier file at the output path keeps its exact contents after the failed run.
    EXPECT_EQ("an earlier picture", std::string(kept.begin(), kept.end()));
}

}  // namespace
}  // namespace zvp
