/*
 * Checks the two pure naming helpers used when saving a still, SaveFormatOfName and QuickSavePath.
 * Table cases pin down how a name's last three characters choose BMP, JPEG or unsupported. The
 * QuickSavePath tests fix how a folder and a LocalTimeStamp become a zero-padded file name, and
 * where the folder length limit lies.
 */
#include "imaging/still_naming.h"

#include <gtest/gtest.h>

namespace zvp {
namespace {

TEST(SaveFormatOfName, JudgesTheLastThreeCharactersInAnyCase) {
    const struct {
        const wchar_t* name;
        SaveFormat expected;
    } cases[] = {
        {L"picture.bmp", SaveFormat::kBmp},
        {L"picture.BMP", SaveFormat::kBmp},
        {L"picture.Bmp", SaveFormat::kBmp},
        {L"picture.jpg", SaveFormat::kJpeg},
        {L"picture.JPG", SaveFormat::kJpeg},
        {L"picture.jpeg", SaveFormat::kUnsupported},
        {L"picture.png", SaveFormat::kUnsupported},
        {L"picture.bm", SaveFormat::kUnsupported},
        {L"picturejpg", SaveFormat::kJpeg},  // no dot needed: only three characters count
        {L"jpg", SaveFormat::kJpeg},
        {L"pg", SaveFormat::kUnsupported},
        {L"", SaveFormat::kUnsupported},
        {L"\u00c9\u00c9.jp\u0130", SaveFormat::kUnsupported},  // no folding outside ASCII
    };
    // Each case prints its name on failure, so a failing row in the table can be told apart from
    // the others.
    for (const auto& c : cases) {
        EXPECT_EQ(SaveFormatOfName(c.name), c.expected) << testing::PrintToString(c.name);
    }
}

TEST(QuickSavePath, FormatsTheLocalTimeWithZeroPadding) {
    std::wstring path;
    // The stamp fields run year, month, day, hour, minute, second, and each becomes a two-digit
    // field in the name, so 1, 3, 9, 5, 7 turn into 01, 03, 09, 05, 07.
    ASSERT_TRUE(QuickSavePath(L"C:\\Viewer\\QuickCap", {2008, 1, 3, 9, 5, 7}, path));
    EXPECT_EQ(path, L"C:\\Viewer\\QuickCap\\20080103_090507.jpg");
    ASSERT_TRUE(QuickSavePath(L"D:\\q", {2007, 3, 21, 12, 54, 45}, path));
    EXPECT_EQ(path, L"D:\\q\\20070321_125445.jpg");
    // A bare drive with no trailing separator still gets exactly one backslash before the name.
    ASSERT_TRUE(QuickSavePath(L"E:", {2026, 12, 31, 23, 59, 59}, path));
    EXPECT_EQ(path, L"E:\\20261231_235959.jpg");
}

TEST(QuickSavePath, RefusesAFolderThatWouldNotFitTheBuffer) {
    const LocalTimeStamp time{2008, 1, 3, 9, 5, 7};
    // The path starts with leftover text so the failure case below can show that a refused folder
    // leaves it empty rather than untouched.
    std::wstring path = L"left over";
    const std::wstring longest(kMaxQuickSaveFolder, L'f');
    // The name adds a separator plus 19 characters (15 for the stamp and 4 for ".jpg"), so 239 + 1
    // + 19 = 259, which must equal kStillPathCapacity - 1.
    ASSERT_TRUE(QuickSavePath(longest, time, path));
    EXPECT_EQ(path.size(), kStillPathCapacity - 1);

    const std::wstring tooLong(kMaxQuickSaveFolder + 1, L'f');
    EXPECT_FALSE(QuickSavePath(tooLong, time, path));
    EXPECT_TRUE(path.empty());
    EXPECT_EQ(kMaxQuickSaveFolder, 239u);
}

}  // namespace
}  // namespace zvp
