/*
 * Reads and writes the viewer's settings key through RegistryKey, which holds one handle and
 * closes it when replaced or destroyed. LoadSettings decides between reading and first-run
 * creation. The read helpers fall back value by value to the given defaults and leave their target
 * untouched on any failure. Writes go through WriteRecord, which stores each value as text or as a
 * number in the order its record lists them.
 */
#include "settings/settings_registry.h"

#include <array>
#include <vector>

namespace zvp {

namespace {

// Full access, non-volatile, no class, default security.
constexpr REGSAM kFullAccess = KEY_ALL_ACCESS;

// Example: "abc" is stored as (3 + 1) × 2 = 8 bytes.
void WriteString(HKEY key, const wchar_t* name, const std::wstring& text) {
    // The stored length includes the terminating zero, so that readers which
    // do not add one themselves still find a terminated string.
    const DWORD bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), bytes);
}

void WriteNumber(HKEY key, const wchar_t* name, uint32_t value) {
    const DWORD data = value;
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof(data));
}

// Leaves `text` untouched unless the result is ERROR_SUCCESS. RegGetValueW
// terminates the string and fails with ERROR_MORE_DATA when the text and its
// terminator do not fit the folder buffer.
LONG ReadFolderText(HKEY key, const wchar_t* name, std::wstring& text) {
    // The buffer size caps a readable folder; ReadQuickSaveFolder reports ERROR_MORE_DATA from
    // here as kTooLong.
    std::array<wchar_t, kFolderCapacity> buffer{};
    DWORD bytes = sizeof(buffer);
    const LONG result =
        RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ, nullptr, buffer.data(), &bytes);
    if (result == ERROR_SUCCESS) {
        text.assign(buffer.data());
    }
    return result;
}

// The readers leave `text` or `value` untouched when the value is missing,
// of another type or does not fit its buffer.
void ReadString(HKEY key, const wchar_t* name, std::wstring& text) {
    // The result is dropped, so a missing, mistyped or overlong value simply keeps the default.
    ReadFolderText(key, name, text);
}

void ReadNumber(HKEY key, const wchar_t* name, uint32_t& value) {
    DWORD data = 0;
    DWORD bytes = sizeof(data);
    // RRF_RT_REG_DWORD refuses a value of any other type, so `value` keeps its default.
    if (RegGetValueW(key, nullptr, name, RRF_RT_REG_DWORD, nullptr, &data, &bytes) ==
        ERROR_SUCCESS) {
        value = data;
    }
}

// Writes the values in the order the record lists them.
void WriteRecord(HKEY key, const std::vector<SettingsValue>& record) {
    for (const SettingsValue& value : record) {
        if (value.isText) {
            WriteString(key, value.name, value.text);
        } else {
            WriteNumber(key, value.name, value.number);
        }
    }
}

}  // namespace

LONG RegistryKey::Open(const SettingsLocation& location) {
    // Closing first lets one holder be reopened without leaking the earlier handle.
    Close();
    return RegOpenKeyExW(location.root, location.subkey, 0, kFullAccess, &key_);
}

LONG RegistryKey::CreateOrOpen(const SettingsLocation& location) {
    Close();
    return RegCreateKeyExW(location.root, location.subkey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                           kFullAccess, nullptr, &key_, nullptr);
}

void RegistryKey::Close() {
    if (key_ != nullptr) {
        RegCloseKey(key_);
        key_ = nullptr;
    }
}

// Three paths: an existing key is read; a refused open, such as denied access, is read again
// through CreateOrOpen without writing anything; only ERROR_FILE_NOT_FOUND creates the key and
// writes the first-run record.
SettingsLoad LoadSettings(const SettingsLocation& location, const Settings& defaults,
                          Settings& settings) {
    RegistryKey key;
    const LONG opened = key.Open(location);
    if (opened == ERROR_SUCCESS) {
        settings = ReadSettings(key.get(), defaults);
        return SettingsLoad::kLoaded;
    }
    // Only a key that is not there means a first run; any other refusal must
    // not overwrite what the user stored.
    if (opened != ERROR_FILE_NOT_FOUND) {
        settings = ReadSettings(location, defaults);
        return SettingsLoad::kLoaded;
    }
    // Assigned before the create attempt, so kCreateFailed still leaves the defaults in
    // `settings`.
    settings = defaults;
    if (key.CreateOrOpen(location) != ERROR_SUCCESS) {
        return SettingsLoad::kCreateFailed;
    }
    WriteRecord(key.get(), FirstRunRecord(defaults));
    return SettingsLoad::kCreated;
}

Settings ReadSettings(HKEY key, const Settings& defaults) {
    Settings settings = defaults;
    ReadString(key, kQuickCapValue, settings.quickCap);
    ReadNumber(key, kDelayTimeValue, settings.delayTime);
    // Applied after the read, so a stored value out of range never reaches callers.
    settings.delayTime = ClampDelayTime(settings.delayTime);
    ReadNumber(key, kAlwaysFullValue, settings.alwaysFull);
    ReadNumber(key, kSafeModeValue, settings.safeMode);
    return settings;
}

Settings ReadSettings(const SettingsLocation& location, const Settings& defaults) {
    RegistryKey key;
    // Creates the key when it is missing. Any failure gives the defaults whole.
    if (key.CreateOrOpen(location) != ERROR_SUCCESS) {
        return defaults;
    }
    return ReadSettings(key.get(), defaults);
}

FolderRead ReadQuickSaveFolder(const SettingsLocation& location, std::wstring& folder) {
    RegistryKey key;
    if (key.CreateOrOpen(location) != ERROR_SUCCESS) {
        return FolderRead::kMissing;
    }
    // Any other error, such as a missing value or the wrong type, maps to kMissing.
    switch (ReadFolderText(key.get(), kQuickCapValue, folder)) {
        case ERROR_SUCCESS:
            return FolderRead::kRead;
        case ERROR_MORE_DATA:
            return FolderRead::kTooLong;
        default:
            return FolderRead::kMissing;
    }
}

bool SaveSettings(const SettingsLocation& location, const Settings& settings) {
    RegistryKey key;
    if (key.CreateOrOpen(location) != ERROR_SUCCESS) {
        return false;
    }
    // Once the key is open the result is true; the writes report no status.
    WriteRecord(key.get(), SettingsRecord(settings));
    return true;
}

StoredTurns ReadStoredTurns(const SettingsLocation& location) {
    RegistryKey key;
    // Uses a plain Open, so reading the turns never creates the key.
    if (key.Open(location) != ERROR_SUCCESS) {
        return {};
    }
    uint32_t mirror = 0;
    uint32_t flip = 0;
    ReadNumber(key.get(), kMirrorValue, mirror);
    ReadNumber(key.get(), kFlipValue, flip);
    return {TurnFromStored(mirror), TurnFromStored(flip)};
}

bool SaveStoredTurn(const SettingsLocation& location, const wchar_t* name, bool on) {
    RegistryKey key;
    if (key.CreateOrOpen(location) != ERROR_SUCCESS) {
        return false;
    }
    // Stores 1 or 0, matching what TurnFromStored reads back as on.
    const DWORD data = on ? 1 : 0;
    return RegSetValueExW(key.get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                          sizeof(data)) == ERROR_SUCCESS;
}

std::wstring ExecutablePath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return std::wstring();
        }
        // A length below the size means the path and its terminator both fit.
        if (length < buffer.size()) {
            return std::wstring(buffer.data(), length);
        }
        // Truncated: the path is longer than the buffer.
        buffer.resize(buffer.size() * 2);
    }
}

Settings DefaultSettings() {
    // Worked out anew on each call from the executable's current path.
    return FirstRunSettings(ExecutablePath());
}

}  // namespace zvp
