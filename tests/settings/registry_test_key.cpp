/*
 * Gives each test a scratch settings key under HKEY_CURRENT_USER, named from the process id and a
 * counter. RegDeleteTreeW removes it both when the object is built and when it is destroyed.
 * Writes go through Put, which creates the key on demand. Reads enumerate the key into name, type
 * and raw bytes, and StringOf and NumberOf decode those bytes.
 */
#include "tests/settings/registry_test_key.h"

#include <atomic>

namespace zvp {

namespace {

std::wstring UniquePath() {
    // Atomic, so objects built on several threads of one process still get distinct suffixes.
    static std::atomic<unsigned> counter{0};
    return L"Software\\ZvpTests\\Settings-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(counter++);
}

}  // namespace

RegistryTestKey::RegistryTestKey() : path_(UniquePath()) {
    // Clears whatever an earlier run with the same process id and counter left, so every test
    // starts with no key at all.
    RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
}

RegistryTestKey::~RegistryTestKey() {
    RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
}

bool RegistryTestKey::Exists() const {
    RegistryKey key;
    return key.Open(location()) == ERROR_SUCCESS;
}

void RegistryTestKey::Put(const wchar_t* name, DWORD type, const void* data, DWORD bytes) {
    RegistryKey key;
    // CreateOrOpen rather than Open, so the first Put also brings the key into being. If creation
    // fails, nothing is written and nothing is reported.
    if (key.CreateOrOpen(location()) == ERROR_SUCCESS) {
        RegSetValueExW(key.get(), name, 0, type, static_cast<const BYTE*>(data), bytes);
    }
}

void RegistryTestKey::PutString(const wchar_t* name, const std::wstring& text) {
    // The byte count includes the terminating zero. For example, "ab" is stored as 3 × 2 = 6
    // bytes.
    Put(name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

void RegistryTestKey::PutNumber(const wchar_t* name, DWORD value) {
    Put(name, REG_DWORD, &value, sizeof(value));
}

std::vector<RegistryTestKey::Value> RegistryTestKey::Values() const {
    std::vector<Value> values;
    RegistryKey key;
    if (key.Open(location()) != ERROR_SUCCESS) {
        return values;
    }
    // The loop ends at the first RegEnumValueW that does not succeed. That covers the end of the
    // list, and also any value whose name or data do not fit the 256-character and 4096-byte
    // buffers.
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD nameLength = 256;
        BYTE data[4096];
        DWORD bytes = sizeof(data);
        DWORD type = 0;
        if (RegEnumValueW(key.get(), index, name, &nameLength, nullptr, &type, data, &bytes) !=
            ERROR_SUCCESS) {
            break;
        }
        // nameLength comes back without the terminator and bytes as the stored size, so both are
        // copied exactly as held.
        values.push_back(
            {std::wstring(name, nameLength), type, std::vector<BYTE>(data, data + bytes)});
    }
    return values;
}

bool RegistryTestKey::Find(const wchar_t* name, Value& value) const {
    for (const Value& candidate : Values()) {
        if (candidate.name == name) {
            value = candidate;
            return true;
        }
    }
    return false;
}

std::wstring StringOf(const RegistryTestKey::Value& value) {
    std::wstring text(reinterpret_cast<const wchar_t*>(value.data.data()),
                      value.data.size() / sizeof(wchar_t));
    // Every trailing zero is dropped, so text stored with or without its terminator reads the
    // same.
    while (!text.empty() && text.back() == L'\0') {
        text.pop_back();
    }
    return text;
}

DWORD NumberOf(const RegistryTestKey::Value& value) {
    DWORD number = 0;
    // Any size other than exactly four bytes reads as 0.
    if (value.data.size() == sizeof(number)) {
        memcpy(&number, value.data.data(), sizeof(number));
    }
    return number;
}

}  // namespace zvp
