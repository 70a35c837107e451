// The program keeps its settings under HKEY_CURRENT_USER. Scenarios read what
// it wrote, seed values before a start and clear the key between scenarios
// (the Wine prefix, and with it the registry, is shared by every test).
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace zvp::harness {

// Each takes a key path under HKEY_CURRENT_USER, e.g. L"Software\\QMT_4170KrA".
std::optional<DWORD> ReadRegistryDword(const std::wstring& key, const std::wstring& value);
std::optional<std::wstring> ReadRegistryString(const std::wstring& key, const std::wstring& value);
bool RegistryKeyExists(const std::wstring& key);

bool WriteRegistryDword(const std::wstring& key, const std::wstring& value, DWORD data);
bool WriteRegistryString(const std::wstring& key, const std::wstring& value,
                         const std::wstring& data);
// Removes the key with its values and subkeys; true also when it was absent.
bool DeleteRegistryKey(const std::wstring& key);

}  // namespace zvp::harness
