// A settings key of a test's own under HKEY_CURRENT_USER, deleted with its
// values when the test ends, so tests never touch the viewer's real key.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "settings/settings_registry.h"

namespace zvp {

class RegistryTestKey {
public:
    RegistryTestKey();
    ~RegistryTestKey();
    RegistryTestKey(const RegistryTestKey&) = delete;
    RegistryTestKey& operator=(const RegistryTestKey&) = delete;

    SettingsLocation location() const { return {HKEY_CURRENT_USER, path_.c_str()}; }
    bool Exists() const;

    // Writes a value of any type directly, as another program might.
    void Put(const wchar_t* name, DWORD type, const void* data, DWORD bytes);
    void PutString(const wchar_t* name, const std::wstring& text);
    void PutNumber(const wchar_t* name, DWORD value);

    struct Value {
        std::wstring name;
        DWORD type;
        std::vector<BYTE> data;
    };
    // Every value of the key (Wine enumerates them sorted by name, so the
    // order says nothing about the order of writing).
    std::vector<Value> Values() const;
    // The value of that name; false when it is absent.
    bool Find(const wchar_t* name, Value& value) const;

private:
    std::wstring path_;
};

// The text of a REG_SZ value, without the terminating zero(s) it was stored with.
std::wstring StringOf(const RegistryTestKey::Value& value);
DWORD NumberOf(const RegistryTestKey::Value& value);

}  // namespace zvp
