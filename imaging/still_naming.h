// The naming rules of still files: which format a name chosen in the save
// dialog asks for, and the time-stamped name of a Quick Save.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zvp {

// The path buffers of a save hold this many characters, terminator included.
inline constexpr size_t kStillPathCapacity = 260;

enum class SaveFormat { kUnsupported, kBmp, kJpeg };

// Judged by the last three characters of the name, in any case: "bmp" or
// "jpg". So "x.JPG" is a JPEG, while "x.jpeg" ("peg") and names shorter than
// three characters are refused.
SaveFormat SaveFormatOfName(std::wstring_view fileName);

struct LocalTimeStamp {
    int year, month, day, hour, minute, second;
};

// The longest folder whose Quick Save path still fits the path buffer: the
// name adds a backslash and 19 characters, the buffer a terminator.
inline constexpr size_t kMaxQuickSaveFolder = kStillPathCapacity - 21;

// "<folder>\YYYYMMDD_hhmmss.jpg". Returns false and leaves `path` empty when
// the result would not fit the path buffer, rather than cutting it short.
bool QuickSavePath(std::wstring_view folder, const LocalTimeStamp& time, std::wstring& path);

}  // namespace zvp
