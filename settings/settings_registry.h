// The viewer's settings key in the registry: first-run creation, reading with
// per-value fallback to the first-run defaults, and saving. Every key handle
// is closed by its holder on every path.
#pragma once

#include <windows.h>

#include <string>

#include "settings/settings_values.h"

namespace zvp {

// Where the settings live. The program uses HKEY_CURRENT_USER and
// kSettingsKeyPath; tests point it at a key of their own.
struct SettingsLocation {
    HKEY root = HKEY_CURRENT_USER;
    const wchar_t* subkey = kSettingsKeyPath;
};

class RegistryKey {
public:
    RegistryKey() = default;
    ~RegistryKey() { Close(); }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // Opens an existing key with full access. Returns the system's result.
    LONG Open(const SettingsLocation& location);
    // Opens the key with full access, creating it when it does not exist.
    LONG CreateOrOpen(const SettingsLocation& location);
    void Close();
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

enum class SettingsLoad {
    kLoaded,        // the key existed; values read (missing ones defaulted)
    kCreated,       // first run: the key was created and the defaults written
    kCreateFailed,  // first run, but the key could not be created
};

// Start-up: on the first run creates the key and writes QuickCap, DelayTime,
// AlwaysFull, SafeMode and Version in that order; otherwise reads the four
// settings. `settings` always ends up holding usable values.
SettingsLoad LoadSettings(const SettingsLocation& location, const Settings& defaults,
                          Settings& settings);

// Reads the four settings from an open key. A value that is missing, of the
// wrong type or longer than its buffer takes its value from `defaults`; the
// delay is brought into whole seconds from 0 to 30.
Settings ReadSettings(HKEY key, const Settings& defaults);

// Opens (or creates) the key and reads the settings; when the key cannot be
// opened every setting takes its default.
Settings ReadSettings(const SettingsLocation& location, const Settings& defaults);

enum class FolderRead {
    kRead,     // `folder` holds the stored folder
    kMissing,  // absent, of another type, or the key cannot be opened
    kTooLong,  // longer than a folder buffer holds: unusable, not to be cut
};
// Reads the Quick Save folder alone (opening or creating the key), as Quick
// Save does at every save.
FolderRead ReadQuickSaveFolder(const SettingsLocation& location, std::wstring& folder);

// Writes QuickCap, DelayTime, AlwaysFull and SafeMode in that order. Returns
// false, having written nothing, when the key cannot be opened or created.
bool SaveSettings(const SettingsLocation& location, const Settings& settings);

// Mirror and flip as stored ("Mirror", "Flip"). A key or value that is
// missing, unreadable or holds anything but 1 counts as off.
struct StoredTurns {
    bool mirror = false;
    bool flip = false;
};
StoredTurns ReadStoredTurns(const SettingsLocation& location);

// Writes "Mirror" or "Flip" (`name`) as 1 or 0, creating the key if need
// be. False when the key cannot be opened or the value not written.
bool SaveStoredTurn(const SettingsLocation& location, const wchar_t* name, bool on);

// Full path of the running executable ("" if the system refuses).
std::wstring ExecutablePath();

// The first-run values for this program.
Settings DefaultSettings();

}  // namespace zvp
