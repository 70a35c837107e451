// The About box's line "Build Time: Mar 21 2007 12:54:45": when this viewer
// was built. The compiler's date pads a one-digit day with a blank ("Mar  1
// 2007"); the line shows it with two digits so it always reads the same way.
#pragma once

#include <string>
#include <string_view>

// `date` and `time` in the compiler's __DATE__ ("Mmm dd yyyy") and __TIME__
// ("hh:mm:ss") forms.
inline std::string BuildTimeText(std::string_view date, std::string_view time) {
    std::string text = "Build Time: ";
    std::string day(date);
    if (day.size() > 4 && day[4] == ' ') {
        day[4] = '0';
    }
    text += day;
    text += ' ';
    text += time;
    return text;
}
