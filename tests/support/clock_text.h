// The Video Panel's clock as the tests read it.
#pragma once

#include <cwchar>
#include <optional>
#include <string>

namespace test_support {

// The seconds a clock text "hh:mm:ss" shows; nothing for any other text.
inline std::optional<int> ClockSeconds(const std::wstring& text) {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    if (text.size() != 8 ||
        std::swscanf(text.c_str(), L"%2d:%2d:%2d", &hours, &minutes, &seconds) != 3) {
        return std::nullopt;
    }
    return (hours * 60 + minutes) * 60 + seconds;
}

}  // namespace test_support
