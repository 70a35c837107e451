// The recording's file: positioned writes, a size limit that behaves like a
// full volume, cutting back, and a file that cannot be created.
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

bool Write(FileSink& sink, std::uint64_t at, const std::string& bytes) {
    return sink.WriteAt(at, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

TEST(FileSink, WritesInPlaceUpToItsLimitAndCutsBack) {
    const fs::path file = fs::temp_directory_path() / "zvp_file_sink_test.bin";
    {
        auto sink = FileSink::Create(file, 10);
        ASSERT_TRUE(sink);
        EXPECT_TRUE(Write(*sink, 0, "0123456789"));
        EXPECT_TRUE(Write(*sink, 2, "ab"));
        // Past the limit the bytes that fit land and the write fails.
        EXPECT_FALSE(Write(*sink, 8, "XYZ"));
        EXPECT_FALSE(Write(*sink, 10, "Q"));
        EXPECT_TRUE(Write(*sink, 3, ""));
    }
    EXPECT_EQ(Contents(file), "01ab4567XY");
    {
        auto sink = FileSink::Create(file);
        ASSERT_TRUE(sink);  // created anew: empty
        EXPECT_TRUE(Write(*sink, 0, "abcdef"));
        EXPECT_TRUE(sink->Truncate(4));
        EXPECT_TRUE(Write(*sink, 4, "!"));
    }
    EXPECT_EQ(Contents(file), "abcd!");
    fs::remove(file);
}

TEST(FileSink, AFileThatCannotBeCreatedIsRefused) {
    EXPECT_FALSE(FileSink::Create(fs::temp_directory_path() / "no such folder" / "x.bin"));
}

}  // namespace
}  // namespace zvp::recording
