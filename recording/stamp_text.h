// The text stamped on the top-left corner of each recorded frame: the local
// date and time, the user's caption, both (two blanks apart) or nothing. A
// caption on its own is followed by a line break, which the single-line text
// output draws as part of the black box behind the text.
#pragma once

#include <string>

namespace zvp::recording {

struct StampTime {
    int year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
};

std::u16string FormatStamp(bool timeStampOn, bool captionOn, const StampTime& time,
                           const std::u16string& caption);

}  // namespace zvp::recording
