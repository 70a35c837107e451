/*
 * Builds the text stamped on each frame, as UTF-16, from the two switches, a local time and the
 * caption.
 */
#include "recording/stamp_text.h"

#include <cstdio>

namespace zvp::recording {
namespace {

// Each byte becomes one UTF-16 unit, which is exact for the ASCII digits, dots, spaces and colons
// of the clock.
std::u16string Widen(const char* ascii) {
    std::u16string text;
    for (; *ascii != '\0'; ++ascii) {
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(*ascii)));
    }
    return text;
}

}  // namespace

std::u16string FormatStamp(bool timeStampOn, bool captionOn, const StampTime& time,
                           const std::u16string& caption) {
    std::u16string text;
    if (timeStampOn) {
        // A four-digit year gives 19 characters; snprintf truncates anything past 47.
        char clock[48];
        std::snprintf(clock, sizeof clock, "%04d.%02d.%02d %02d:%02d:%02d", time.year, time.month,
                      time.day, time.hour, time.minute, time.second);
        text = Widen(clock);
        if (captionOn) {
            text += u"  ";
            text += caption;
        }
    } else if (captionOn) {
        text = caption + u"\r\n";
    }
    return text;
}

}  // namespace zvp::recording
