/*
 * Exercises the registry side of the settings against scratch keys from RegistryTestKey.
 * LoadSettings on an absent key creates it and writes the defaults plus Version, while on an
 * existing key it only reads. ReadSettings and ReadQuickSaveFolder judge each stored value by
 * type, size and range, and fall back to the default for that value alone. SaveSettings and
 * SaveStoredTurn write back and create the key if needed. Values are planted raw with Put to
 * imitate whatever another program might leave, and are checked raw through Values, StringOf and
 * NumberOf.
 */
#include "settings/settings_registry.h"

#include <gtest/gtest.h>

#include "tests/settings/registry_test_key.h"

namespace zvp {
namespace {

// The defaults every test compares against. The quick-capture folder is derived from this path,
// giving C:\Viewer\QuickCap.
const Settings kDefaults = FirstRunSettings(L"C:\\Viewer\\ZvpViewPanel.exe");

// Reads one value, failing the test when it is absent.
RegistryTestKey::Value ValueOf(const RegistryTestKey& key, const wchar_t* name) {
    // Value-initialised, so a missing value yields an empty name, type 0 and no data, and the
    // later checks fail plainly.
    RegistryTestKey::Value value{};
    EXPECT_TRUE(key.Find(name, value)) << "missing " << std::string(name, name + wcslen(name));
    return value;
}

TEST(LoadSettings, FirstRunWritesTheFiveValues) {
    RegistryTestKey key;
    Settings loaded{};
    // An absent key counts as a first run: the result is kCreated, and the defaults are both
    // stored and returned.
    EXPECT_EQ(LoadSettings(key.location(), kDefaults, loaded), SettingsLoad::kCreated);

    // Exactly five values: the four settings plus Version.
    EXPECT_EQ(key.Values().size(), 5u);
    const auto quickCap = ValueOf(key, L"QuickCap");
    EXPECT_EQ(quickCap.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(StringOf(quickCap), L"C:\\Viewer\\QuickCap");
    // Stored with its terminating zero.
    EXPECT_EQ(quickCap.data.size(), (StringOf(quickCap).size() + 1) * sizeof(wchar_t));
    const auto delay = ValueOf(key, L"DelayTime");
    EXPECT_EQ(delay.type, static_cast<DWORD>(REG_DWORD));
    // The first-run delay is 5000 ms, stored as a DWORD.
    EXPECT_EQ(NumberOf(delay), 5000u);
    EXPECT_EQ(ValueOf(key, L"AlwaysFull").type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(NumberOf(ValueOf(key, L"AlwaysFull")), 0u);
    EXPECT_EQ(NumberOf(ValueOf(key, L"SafeMode")), 0u);
    const auto version = ValueOf(key, L"Version");
    EXPECT_EQ(version.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(StringOf(version), L"Brevian Velkora ZVP Software Team ");

    EXPECT_EQ(loaded.quickCap, kDefaults.quickCap);
    EXPECT_EQ(loaded.delayTime, 5000u);
}

TEST(LoadSettings, SecondRunReadsWhatIsStoredAndWritesNothing) {
    RegistryTestKey key;
    key.PutString(L"QuickCap", L"E:\\Pictures");
    key.PutNumber(L"DelayTime", 3500);
    key.PutNumber(L"AlwaysFull", 1);
    key.PutNumber(L"SafeMode", 1);

    Settings loaded{};
    // A key that exists counts as a later run even though Version was never planted, so the result
    // is kLoaded.
    EXPECT_EQ(LoadSettings(key.location(), kDefaults, loaded), SettingsLoad::kLoaded);
    EXPECT_EQ(loaded.quickCap, L"E:\\Pictures");
    // The delay is cut to whole seconds as it is read, so the stored 3500 loads as 3000.
    EXPECT_EQ(loaded.delayTime, 3000u);  // whole seconds
    EXPECT_EQ(loaded.alwaysFull, 1u);
    EXPECT_EQ(loaded.safeMode, 1u);
    EXPECT_EQ(key.Values().size(), 4u);  // no Version added on a later run
}

// Each case spoils one value; that value alone falls back to its default.
TEST(ReadSettings, UnusableValuesFallBackOneByOne) {
    // The longest folder that fits is kFolderCapacity - 1 characters, and one more is refused. The
    // case labels put these lengths at 259 and 260.
    const std::wstring longest(kFolderCapacity - 1, L'x');
    const std::wstring tooLong(kFolderCapacity, L'x');
    const DWORD number = 7;
    // Two bytes are too few for a DWORD, so this REG_BINARY payload cannot be a number.
    const BYTE shortNumber[2] = {1, 2};

    struct Case {
        const char* what;
        const wchar_t* name;
        DWORD type;
        const void* data;
        DWORD bytes;
        Settings expected;
    };
    // A fully valid key that each case spoils in one value only, so a change in any other field
    // would show one value leaking into another.
    const Settings stored{L"F:\\Stored", 12000, 1, 1};
    // Sizes are in bytes: characters plus the terminator, times two. The four-byte REG_BINARY case
    // shows that the type decides as well as the size.
    const Case cases[] = {
        {"folder of 259 characters fits",
         L"QuickCap",
         REG_SZ,
         longest.c_str(),
         static_cast<DWORD>((longest.size() + 1) * 2),
         {longest, 12000, 1, 1}},
        {"folder of 260 characters is too long",
         L"QuickCap",
         REG_SZ,
         tooLong.c_str(),
         static_cast<DWORD>((tooLong.size() + 1) * 2),
         {kDefaults.quickCap, 12000, 1, 1}},
        {"folder stored as a number",
         L"QuickCap",
         REG_DWORD,
         &number,
         4,
         {kDefaults.quickCap, 12000, 1, 1}},
        {"delay stored as text", L"DelayTime", REG_SZ, L"9000", 10, {L"F:\\Stored", 5000, 1, 1}},
        {"delay of two bytes",
         L"DelayTime",
         REG_BINARY,
         shortNumber,
         2,
         {L"F:\\Stored", 5000, 1, 1}},
        {"always-full as binary of four bytes",
         L"AlwaysFull",
         REG_BINARY,
         &number,
         4,
         {L"F:\\Stored", 12000, 0, 1}},
        {"safe mode as text", L"SafeMode", REG_SZ, L"1", 4, {L"F:\\Stored", 12000, 1, 0}},
    };
    for (const Case& c : cases) {
        RegistryTestKey key;
        key.PutString(L"QuickCap", stored.quickCap);
        key.PutNumber(L"DelayTime", stored.delayTime);
        key.PutNumber(L"AlwaysFull", stored.alwaysFull);
        key.PutNumber(L"SafeMode", stored.safeMode);
        // Written after the four good values, Put replaces the named one, so the spoiled value is
        // the only bad one in the key.
        key.Put(c.name, c.type, c.data, c.bytes);

        // ReadSettings builds the whole Settings value by value from the key, taking the default
        // for each value it cannot use.
        const Settings read = ReadSettings(key.location(), kDefaults);
        EXPECT_EQ(read.quickCap, c.expected.quickCap) << c.what;
        EXPECT_EQ(read.delayTime, c.expected.delayTime) << c.what;
        EXPECT_EQ(read.alwaysFull, c.expected.alwaysFull) << c.what;
        EXPECT_EQ(read.safeMode, c.expected.safeMode) << c.what;
    }
}

// A delay the dialog could not show comes in as whole seconds up to 30, both
// at start-up and when the dialog is shown; the key itself is left alone.
TEST(ReadSettings, StoredDelaysAreBroughtIntoRange) {
    const struct {
        DWORD stored, read;
    } cases[] = {{0, 0}, {30000, 30000}, {30500, 30000}, {4294967295u, 30000}, {12999, 12000}};
    for (const auto& c : cases) {
        RegistryTestKey key;
        key.PutString(L"QuickCap", L"E:\\Pictures");
        key.PutNumber(L"DelayTime", c.stored);
        Settings loaded{};
        // LoadSettings and ReadSettings must agree, since both the start-up path and the dialog's
        // path read the delay.
        EXPECT_EQ(LoadSettings(key.location(), kDefaults, loaded), SettingsLoad::kLoaded);
        EXPECT_EQ(loaded.delayTime, c.read) << c.stored;
        EXPECT_EQ(ReadSettings(key.location(), kDefaults).delayTime, c.read) << c.stored;
        // Reading never rewrites the key: the stored number is still there as written, whether or
        // not it was in range.
        EXPECT_EQ(NumberOf(ValueOf(key, L"DelayTime")), c.stored);
    }
}

TEST(ReadSettings, MissingValuesTakeTheirDefaults) {
    RegistryTestKey key;
    // Only AlwaysFull is present. The other values are absent rather than malformed, and they
    // still take their defaults.
    key.PutNumber(L"AlwaysFull", 1);
    Settings loaded{};
    EXPECT_EQ(LoadSettings(key.location(), kDefaults, loaded), SettingsLoad::kLoaded);
    EXPECT_EQ(loaded.quickCap, kDefaults.quickCap);
    EXPECT_EQ(loaded.delayTime, 5000u);
    EXPECT_EQ(loaded.alwaysFull, 1u);
    EXPECT_EQ(loaded.safeMode, 0u);
}

TEST(ReadSettings, AFolderWithoutTerminatorIsReadWhole) {
    RegistryTestKey key;
    const std::wstring folder = L"G:\\NoTerminator";
    // The size is the character count times two with no zero, so the reader must go by the stored
    // byte count and not by a terminator.
    key.Put(L"QuickCap", REG_SZ, folder.c_str(), static_cast<DWORD>(folder.size() * 2));
    EXPECT_EQ(ReadSettings(key.location(), kDefaults).quickCap, folder);
}

// Unlike ReadSettings, this reports why no folder was read, and it writes the output only on
// kRead.
TEST(ReadQuickSaveFolder, TellsMissingFromTooLong) {
    const struct {
        const char* what;
        bool store;
        std::wstring folder;
        FolderRead expected;
    } cases[] = {
        {"stored", true, L"K:\\Quick", FolderRead::kRead},
        {"longest that fits", true, std::wstring(kFolderCapacity - 1, L'q'), FolderRead::kRead},
        {"one too long", true, std::wstring(kFolderCapacity, L'q'), FolderRead::kTooLong},
        {"absent", false, L"", FolderRead::kMissing},
    };
    for (const auto& c : cases) {
        RegistryTestKey key;
        // The DelayTime value makes the key exist in every case, so kMissing comes from the absent
        // QuickCap alone.
        key.PutNumber(L"DelayTime", 1000);
        if (c.store) {
            key.PutString(L"QuickCap", c.folder);
        }
        std::wstring folder = L"untouched";
        EXPECT_EQ(ReadQuickSaveFolder(key.location(), folder), c.expected) << c.what;
        // On any result but kRead the caller's string must keep its old text.
        EXPECT_EQ(folder, c.expected == FolderRead::kRead ? c.folder : L"untouched") << c.what;
    }
    RegistryTestKey wrongType;
    // A number stored under the folder's name gives kMissing rather than kTooLong: a wrong type
    // counts as absent.
    wrongType.PutNumber(L"QuickCap", 5);
    std::wstring folder;
    EXPECT_EQ(ReadQuickSaveFolder(wrongType.location(), folder), FolderRead::kMissing);
}

TEST(SaveSettings, WritesTheFourValuesAndKeepsVersion) {
    RegistryTestKey key;
    Settings loaded{};
    // The first-run load writes Version, so the save below can be seen to keep it.
    LoadSettings(key.location(), kDefaults, loaded);

    // A delay of 0 is accepted and stored as 0.
    ASSERT_TRUE(SaveSettings(key.location(), {L"H:\\Elsewhere", 0, 1, 1}));
    // Still five values: SaveSettings rewrites the four settings and leaves Version as the load
    // wrote it.
    EXPECT_EQ(key.Values().size(), 5u);
    EXPECT_EQ(StringOf(ValueOf(key, L"QuickCap")), L"H:\\Elsewhere");
    EXPECT_EQ(NumberOf(ValueOf(key, L"DelayTime")), 0u);
    EXPECT_EQ(NumberOf(ValueOf(key, L"AlwaysFull")), 1u);
    EXPECT_EQ(NumberOf(ValueOf(key, L"SafeMode")), 1u);
    EXPECT_EQ(StringOf(ValueOf(key, L"Version")), kVersionText);

    const Settings read = ReadSettings(key.location(), kDefaults);
    EXPECT_EQ(read.quickCap, L"H:\\Elsewhere");
    EXPECT_EQ(read.delayTime, 0u);
}

TEST(SaveSettings, CreatesTheKeyWhenItIsGone) {
    RegistryTestKey key;
    // No load has run, so the key is not there yet.
    ASSERT_FALSE(key.Exists());
    EXPECT_TRUE(SaveSettings(key.location(), {L"I:\\x", 1000, 0, 0}));
    // Four values: a save alone writes no Version.
    EXPECT_EQ(key.Values().size(), 4u);
}

// The registry refuses a lasting key under a volatile one, which stands in
// for any refusal to create the settings key.
class VolatileParent : public ::testing::Test {
protected:
    void SetUp() override {
        // The parent is opened with REG_OPTION_VOLATILE, and its handle stays open for the test.
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, &parent_, nullptr),
                  ERROR_SUCCESS);
    }
    void TearDown() override {
        RegCloseKey(parent_);
        RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
    }
    // The settings path is relative to the volatile handle, so creating NeverCreated as a lasting
    // key is refused.
    SettingsLocation location() const { return {parent_, L"NeverCreated"}; }
    // The process id keeps test processes that run side by side from sharing one parent.
    std::wstring path_ = L"Software\\ZvpTests\\Volatile-" + std::to_wstring(GetCurrentProcessId());
    HKEY parent_ = nullptr;
};

TEST_F(VolatileParent, FirstRunThatCannotCreateTheKeyUsesTheDefaults) {
    // Starts with junk, so the test proves that every field is overwritten with the defaults when
    // creation fails.
    Settings loaded{L"junk", 1, 1, 1};
    EXPECT_EQ(LoadSettings(location(), kDefaults, loaded), SettingsLoad::kCreateFailed);
    EXPECT_EQ(loaded.quickCap, kDefaults.quickCap);
    EXPECT_EQ(loaded.delayTime, 5000u);
    EXPECT_EQ(loaded.alwaysFull, 0u);
    EXPECT_EQ(loaded.safeMode, 0u);
}

TEST_F(VolatileParent, SaveReportsTheRefusal) {
    EXPECT_FALSE(SaveSettings(location(), {L"J:\\x", 1000, 0, 0}));
    // SaveStoredTurn also reports false when it cannot create the key.
    EXPECT_FALSE(SaveStoredTurn(location(), kMirrorValue, true));
}

// Mirror and flip: only a DWORD 1 turns the picture; every other thing the
// registry may hold, and a key or value that is not there, counts as off.
TEST(ReadStoredTurns, OnlyADwordOfOneTurnsThePicture) {
    const DWORD one = 1;
    const DWORD zero = 0;
    const DWORD two = 2;
    const DWORD all = 0xFFFFFFFF;
    const wchar_t text[] = L"1";
    const BYTE shortNumber[2] = {1, 0};
    const struct {
        const char* what;
        DWORD type;
        const void* data;
        DWORD bytes;
        bool on;
    } cases[] = {
        {"1", REG_DWORD, &one, sizeof one, true},
        {"0", REG_DWORD, &zero, sizeof zero, false},
        {"2", REG_DWORD, &two, sizeof two, false},
        {"0xFFFFFFFF", REG_DWORD, &all, sizeof all, false},
        {"the text 1", REG_SZ, text, sizeof text, false},
        {"two bytes", REG_BINARY, shortNumber, sizeof shortNumber, false},
    };
    for (const auto& c : cases) {
        // Each payload goes under Mirror in one pass and under Flip in the other. The name left
        // unwritten must stay off, so the two names are never confused.
        for (const bool mirror : {true, false}) {
            RegistryTestKey key;
            // The QuickCap value makes the key exist, so only the turn value differs between
            // cases.
            key.PutString(L"QuickCap", L"E:\\Pictures");
            key.Put(mirror ? L"Mirror" : L"Flip", c.type, c.data, c.bytes);
            const StoredTurns turns = ReadStoredTurns(key.location());
            EXPECT_EQ(mirror && c.on, turns.mirror) << c.what;
            EXPECT_EQ(!mirror && c.on, turns.flip) << c.what;
        }
    }
    RegistryTestKey absent;
    ASSERT_FALSE(absent.Exists());
    // A key that does not exist yields both turns off.
    const StoredTurns none = ReadStoredTurns(absent.location());
    EXPECT_FALSE(none.mirror);
    EXPECT_FALSE(none.flip);
    EXPECT_FALSE(absent.Exists()) << "reading must not create the key";
}

TEST(SaveStoredTurn, WritesADwordOfOneOrZeroBesideTheSettings) {
    RegistryTestKey key;
    // SaveStoredTurn creates the key when it is absent.
    ASSERT_TRUE(SaveStoredTurn(key.location(), kMirrorValue, true));
    EXPECT_TRUE(key.Exists());
    RegistryTestKey::Value value{};
    ASSERT_TRUE(key.Find(L"Mirror", value));
    EXPECT_EQ(value.type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(NumberOf(value), 1u);
    EXPECT_TRUE(ReadStoredTurns(key.location()).mirror);

    ASSERT_TRUE(SaveStoredTurn(key.location(), kFlipValue, true));
    // Setting Flip and then clearing Mirror shows that each call touches only its own value.
    // Clearing stores a DWORD 0, so Find still succeeds.
    ASSERT_TRUE(SaveStoredTurn(key.location(), kMirrorValue, false));
    ASSERT_TRUE(key.Find(L"Mirror", value));
    EXPECT_EQ(NumberOf(value), 0u);
    const StoredTurns turns = ReadStoredTurns(key.location());
    EXPECT_FALSE(turns.mirror);
    EXPECT_TRUE(turns.flip);
    // Saving the settings (OK) leaves them as they are.
    ASSERT_TRUE(SaveSettings(key.location(), kDefaults));
    EXPECT_TRUE(ReadStoredTurns(key.location()).flip);
}

}  // namespace
}  // namespace zvp
