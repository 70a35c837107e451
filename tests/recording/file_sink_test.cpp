// The byte stream under the muxer when the volume fills up: what reaches the
// file before and after the failure.
#include "recording/file_sink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zvp::recording {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Write(FileSink& sink, const std::string& bytes) {
    sink.Write(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

TEST(FileSink, AfterAFailureOnlyWritesInsideTheKeptFileLand) {
    const fs::path file = fs::temp_directory_path() / "zvp_file_sink_test.bin";
    {
        auto sink = FileSink::Create(file, 10);
        ASSERT_TRUE(sink);
        Write(*sink, "HDR0");  // a header with a field to patch at the end
        Write(*sink, "aa");
        sink->Commit();          // one whole frame
        Write(*sink, "bbbbbb");  // the next frame does not fit: 12 bytes > 10
        EXPECT_TRUE(sink->Failed());
        EXPECT_EQ(sink->CommittedSize(), 6u);
        Write(*sink, "idx1");  // the index after the frames is dropped
        sink->Commit();        // nothing moves after a failure
        EXPECT_EQ(sink->CommittedSize(), 6u);
        EXPECT_EQ(sink->Seek(3, SEEK_SET), 3);
        Write(*sink, "9x");  // the header patch; its part past the end is dropped
        EXPECT_EQ(sink->LogicalSize(), 16);
    }
    EXPECT_EQ(Contents(file), "HDR9xa");
    fs::remove(file);
}

TEST(FileSink, WritesSeeksAndReportsNoFailureWithRoom) {
    const fs::path file = fs::temp_directory_path() / "zvp_file_sink_room.bin";
    {
        auto sink = FileSink::Create(file);
        ASSERT_TRUE(sink);
        Write(*sink, "0123456789");
        EXPECT_EQ(sink->Seek(-4, SEEK_END), 6);
        Write(*sink, "AB");
        EXPECT_EQ(sink->Seek(2, SEEK_CUR), 10);
        EXPECT_EQ(sink->Seek(-1, SEEK_SET), -1);
        sink->Commit();
        EXPECT_FALSE(sink->Failed());
        EXPECT_EQ(sink->CommittedSize(), 10u);
    }
    EXPECT_EQ(Contents(file), "012345AB89");
    fs::remove(file);
    EXPECT_FALSE(FileSink::Create(fs::temp_directory_path() / "no such folder" / "x.bin"));
}

}  // namespace
}  // namespace zvp::recording
