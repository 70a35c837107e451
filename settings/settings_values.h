// The four user settings the viewer keeps in the registry, their value names
// and the values a first run writes. Portable, so the rules about defaults
// are tested without the registry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zvp {

// Under HKEY_CURRENT_USER.
inline constexpr wchar_t kSettingsKeyPath[] = L"Software\\QMT_4170KrA";

inline constexpr wchar_t kQuickCapValue[] = L"QuickCap";
inline constexpr wchar_t kDelayTimeValue[] = L"DelayTime";
inline constexpr wchar_t kAlwaysFullValue[] = L"AlwaysFull";
inline constexpr wchar_t kSafeModeValue[] = L"SafeMode";
inline constexpr wchar_t kVersionValue[] = L"Version";
// Which way round the picture is shown: 1 mirrored (left and right swapped)
// or flipped (top and bottom swapped), 0 not. Written when the user turns
// the picture, not by the Options dialog; an older key without them shows
// the picture as the camera sends it.
inline constexpr wchar_t kMirrorValue[] = L"Mirror";
inline constexpr wchar_t kFlipValue[] = L"Flip";

// Informational only: written once at the first run and never read.
inline constexpr wchar_t kVersionText[] = L"Brevian Velkora ZVP Software Team ";

// The folder text is held in buffers of this many characters, terminator
// included, so a stored folder may have at most kFolderCapacity - 1.
inline constexpr size_t kFolderCapacity = 260;

inline constexpr uint32_t kDefaultDelayTime = 5000;  // milliseconds
inline constexpr uint32_t kMaxDelayTime = 30000;
inline constexpr uint32_t kDelayStep = 1000;  // the dialog shows whole seconds

struct Settings {
    std::wstring quickCap;  // Quick Save folder
    uint32_t delayTime;     // mini panel auto-hide delay in ms, 0 = never hide
    uint32_t alwaysFull;    // 0 or 1
    uint32_t safeMode;      // 0 or 1
};

// One registry value as written: a folder text (REG_SZ) or a 32-bit number
// (REG_DWORD).
struct SettingsValue {
    const wchar_t* name;
    bool isText;
    std::wstring text;
    uint32_t number;
};

// The four settings in the order they are written.
std::vector<SettingsValue> SettingsRecord(const Settings& settings);

// What a first run writes: the four settings, then Version.
std::vector<SettingsValue> FirstRunRecord(const Settings& defaults);

// The executable's folder (everything before its last backslash) followed by
// "\QuickCap". A path without a backslash gives "\QuickCap" after nothing.
std::wstring FirstRunQuickCapFolder(std::wstring_view executablePath);

// A stored delay brought into what the dialog can show and save: 0 to 30,000
// ms in whole seconds. The registry can hold any number, and one that is not
// brought in would show as, say, 4294967 seconds and be written back by OK.
uint32_t ClampDelayTime(uint32_t delayMs);

// What a first run writes, for a program at `executablePath`.
Settings FirstRunSettings(std::wstring_view executablePath);

// A stored Mirror or Flip value: only 1 turns the picture; anything else
// the registry may hold counts as 0.
constexpr bool TurnFromStored(uint32_t stored) {
    return stored == 1;
}

}  // namespace zvp
