// The About box's line "Build Time: Mar 21 2007 12:54:45": when this viewer
// was linked. The time comes from the link time stamp the linker writes into
// the program's own header, so it is renewed by every link, also by an
// incremental build that compiles none of the About box's sources.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace zvp {

// A date and time of day as the line shows it; month 1 to 12.
struct CivilTime {
    int year, month, day;
    int hour, minute, second;
};

// "Build Time: " + "Mmm dd yyyy" + " " + "hh:mm:ss", the day always with two
// digits. A month outside 1 to 12 shows as "???".
std::string BuildTimeText(const CivilTime& time);

// The link time stamp (seconds since 1970-01-01 UTC) of a Windows program
// from the start of its image: the DOS header, then the PE header it points
// to. Empty when `image` is not such a program, ends before the stamp, or
// the linker wrote no stamp (0).
std::optional<uint32_t> LinkTimeStamp(std::span<const uint8_t> image);

}  // namespace zvp
