/*
 * Tells the save format from the end of a file name, and builds the time-stamped Quick Save path,
 * refusing a path that would not fit the 260-character buffer rather than cutting it short.
 */
#include "imaging/still_naming.h"

#include <cwchar>

namespace zvp {

namespace {

wchar_t AsciiLower(wchar_t c) {
    // Only ASCII A to Z is lowered, so the comparison needs no locale and leaves every other
    // character as it is.
    return (c >= L'A' && c <= L'Z') ? c - L'A' + L'a' : c;
}

bool EndsWith(std::wstring_view name, std::wstring_view lowerTail) {
    if (name.size() < lowerTail.size()) {
        return false;
    }
    const std::wstring_view tail = name.substr(name.size() - lowerTail.size());
    for (size_t i = 0; i < tail.size(); ++i) {
        if (AsciiLower(tail[i]) != lowerTail[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

SaveFormat SaveFormatOfName(std::wstring_view fileName) {
    if (EndsWith(fileName, L"bmp")) {
        return SaveFormat::kBmp;
    }
    if (EndsWith(fileName, L"jpg")) {
        return SaveFormat::kJpeg;
    }
    return SaveFormat::kUnsupported;
}

bool QuickSavePath(std::wstring_view folder, const LocalTimeStamp& time, std::wstring& path) {
    path.clear();
    wchar_t name[64];
    const int length =
        std::swprintf(name, sizeof(name) / sizeof(name[0]), L"%4d%2.2d%2.2d_%2.2d%2.2d%2.2d.jpg",
                      time.year, time.month, time.day, time.hour, time.minute, time.second);
    if (length <= 0) {
        return false;
    }
    // With a four-digit year the name is 19 characters. A 239-character folder gives 239 + 1 + 19
    // = 259, which fits with its terminator, while a 240-character folder reaches 260 and is
    // refused.
    const size_t total = folder.size() + 1 + static_cast<size_t>(length);
    if (total >= kStillPathCapacity) {
        return false;
    }
    path.reserve(total);
    path.append(folder);
    path += L'\\';
    path.append(name, static_cast<size_t>(length));
    return true;
}

}  // namespace zvp
