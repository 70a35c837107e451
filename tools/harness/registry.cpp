/*
 * Reads, writes and deletes values under HKEY_CURRENT_USER through the registry API, each call
 * standing alone with no shared state. RegistryKey exists so that the handle opened to test a
 * key's existence is closed again. A string is read in two calls: one for its size, one for its
 * data.
 */
#include "tools/harness/registry.h"

namespace zvp::harness {

namespace {

// Owns one opened key and closes it at destruction; Receive hands out the handle's address for an
// open call to fill.
class RegistryKey {
public:
    RegistryKey() = default;
    ~RegistryKey() {
        if (key_ != nullptr)
            RegCloseKey(key_);
    }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    HKEY* Receive() { return &key_; }
    HKEY Get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

}  // namespace

std::optional<DWORD> ReadRegistryDword(const std::wstring& key, const std::wstring& value) {
    DWORD data = 0;
    DWORD size = sizeof(data);
    // RRF_RT_REG_DWORD accepts only that type, so a value of another type, like an absent one,
    // gives nothing.
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), value.c_str(), RRF_RT_REG_DWORD, nullptr,
                     &data, &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return data;
}

std::optional<std::wstring> ReadRegistryString(const std::wstring& key, const std::wstring& value) {
    DWORD size = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), value.c_str(), RRF_RT_REG_SZ, nullptr, nullptr,
                     &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    // For "abc" the first call reports 8 bytes with the NUL; the buffer gets 5 characters, the
    // second call returns 8, and the resize below keeps 3.
    std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), value.c_str(), RRF_RT_REG_SZ, nullptr,
                     data.data(), &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    // The size counts the terminating NUL that RegGetValueW guarantees.
    data.resize(size >= sizeof(wchar_t) ? size / sizeof(wchar_t) - 1 : 0);
    return data;
}

bool RegistryKeyExists(const std::wstring& key) {
    RegistryKey opened;
    return RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, opened.Receive()) ==
           ERROR_SUCCESS;
}

bool WriteRegistryDword(const std::wstring& key, const std::wstring& value, DWORD data) {
    // RegSetKeyValueW creates the key when it is absent, so seeding needs no separate create.
    return RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), value.c_str(), REG_DWORD, &data,
                           sizeof(data)) == ERROR_SUCCESS;
}

bool WriteRegistryString(const std::wstring& key, const std::wstring& value,
                         const std::wstring& data) {
    // The byte count includes the terminating NUL: "abc" is written as 8 bytes.
    return RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), value.c_str(), REG_SZ, data.c_str(),
                           static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))) ==
           ERROR_SUCCESS;
}

bool DeleteRegistryKey(const std::wstring& key) {
    // RegDeleteTreeW removes the key's values and subkeys but not the key, so RegDeleteKeyW
    // follows; a key gone by the time of the check also counts as deleted.
    const LSTATUS status = RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
    if (status == ERROR_FILE_NOT_FOUND)
        return true;
    if (status != ERROR_SUCCESS)
        return false;
    return RegDeleteKeyW(HKEY_CURRENT_USER, key.c_str()) == ERROR_SUCCESS ||
           !RegistryKeyExists(key);
}

}  // namespace zvp::harness
