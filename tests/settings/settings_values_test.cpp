/*
 * Exercises the settings helpers that do not touch the registry. These are the first-run
 * quick-capture folder derived from the executable path, the first-run defaults, the ordered name
 * and value records a save writes, and the clamp that turns a stored delay into whole seconds from
 * 0 to 30.
 */
#include "settings/settings_values.h"

#include <gtest/gtest.h>

namespace zvp {
namespace {

struct FolderCase {
    const wchar_t* executable;
    const wchar_t* folder;
};

TEST(FirstRunQuickCapFolder, CutsAtTheLastBackslash) {
    // The cut comes at the last backslash, and QuickCap replaces the file name. A path with no
    // backslash, or an empty one, yields the rooted \QuickCap.
    const FolderCase cases[] = {
        {L"C:\\Viewer\\ZvpViewPanel.exe", L"C:\\Viewer\\QuickCap"},
        {L"C:\\ZvpViewPanel.exe", L"C:\\QuickCap"},
        {L"D:\\a b\\c.d\\viewer.exe", L"D:\\a b\\c.d\\QuickCap"},
        {L"\\\\server\\share\\v.exe", L"\\\\server\\share\\QuickCap"},
        {L"viewer.exe", L"\\QuickCap"},
        {L"", L"\\QuickCap"},
    };
    for (const FolderCase& c : cases) {
        EXPECT_EQ(FirstRunQuickCapFolder(c.executable), c.folder) << c.executable;
    }
}

TEST(FirstRunSettings, HoldsTheDocumentedDefaults) {
    const Settings s = FirstRunSettings(L"C:\\Viewer\\ZvpViewPanel.exe");
    EXPECT_EQ(s.quickCap, L"C:\\Viewer\\QuickCap");
    EXPECT_EQ(s.delayTime, 5000u);
    EXPECT_EQ(s.alwaysFull, 0u);
    EXPECT_EQ(s.safeMode, 0u);
    // The version text is 34 characters long and ends in a space, and it is compared exactly,
    // space included.
    EXPECT_EQ(std::wstring(kVersionText).size(), 34u);
    EXPECT_EQ(std::wstring(kVersionText).back(), L' ');
}

TEST(FirstRunRecord, WritesTheFourSettingsThenVersion) {
    const auto record = FirstRunRecord({L"C:\\Viewer\\QuickCap", 5000, 0, 0});
    ASSERT_EQ(record.size(), 5u);
    // The order is fixed: the four settings, then Version. Only the folder and Version are text.
    const wchar_t* names[] = {L"QuickCap", L"DelayTime", L"AlwaysFull", L"SafeMode", L"Version"};
    const bool texts[] = {true, false, false, false, true};
    for (size_t i = 0; i < record.size(); ++i) {
        EXPECT_EQ(std::wstring(record[i].name), names[i]) << i;
        EXPECT_EQ(record[i].isText, texts[i]) << i;
    }
    EXPECT_EQ(record[0].text, L"C:\\Viewer\\QuickCap");
    EXPECT_EQ(record[1].number, 5000u);
    EXPECT_EQ(record[4].text, kVersionText);
}

// Values above 30000 become 30000, and the rest drop everything below a whole second: 29999
// becomes 29000 and 999 becomes 0. The largest DWORDs show the clamp does not wrap.
TEST(ClampDelayTime, KeepsWholeSecondsFromZeroToThirty) {
    const struct {
        uint32_t stored, loaded;
    } cases[] = {
        {0, 0},         {999, 0},         {1000, 1000},        {3500, 3000},
        {5000, 5000},   {29999, 29000},   {30000, 30000},      {30001, 30000},
        {31000, 30000}, {4294967, 30000}, {0x7FFFFFFF, 30000}, {0xFFFFFFFF, 30000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClampDelayTime(c.stored), c.loaded) << c.stored;
    }
}

TEST(SettingsRecord, CarriesEachSettingUnderItsName) {
    const auto record = SettingsRecord({L"E:\\x", 12000, 1, 0});
    // Four entries: unlike FirstRunRecord, this record has no Version.
    ASSERT_EQ(record.size(), 4u);
    EXPECT_EQ(record[0].text, L"E:\\x");
    EXPECT_EQ(record[1].number, 12000u);
    EXPECT_EQ(record[2].number, 1u);
    EXPECT_EQ(record[3].number, 0u);
}

}  // namespace
}  // namespace zvp
