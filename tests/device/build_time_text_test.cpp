#include "device/build_time_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace zvp {
namespace {

TEST(BuildTimeText, ShowsTheMonthByNameAndTheDayWithTwoDigits) {
    const struct {
        CivilTime time;
        const char* text;
    } cases[] = {
        {{2007, 3, 21, 12, 54, 45}, "Build Time: Mar 21 2007 12:54:45"},
        {{2026, 12, 1, 8, 5, 9}, "Build Time: Dec 01 2026 08:05:09"},
        {{2024, 1, 31, 0, 0, 0}, "Build Time: Jan 31 2024 00:00:00"},
        {{2025, 2, 28, 23, 59, 59}, "Build Time: Feb 28 2025 23:59:59"},
        {{2025, 13, 1, 0, 0, 0}, "Build Time: ??? 01 2025 00:00:00"},
        {{2025, 0, 1, 0, 0, 0}, "Build Time: ??? 01 2025 00:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BuildTimeText(c.time), c.text);
    }
    // The About box keeps the text in a 128-byte buffer.
    EXPECT_LT(BuildTimeText({9999, 9, 30, 23, 59, 59}).size(), 128u);
}

// The start of a program image: "MZ", the PE header's offset at 0x3C, then at
// that offset "PE\0\0", two 16-bit fields and the 32-bit stamp.
std::vector<uint8_t> Image(uint32_t stamp, uint32_t peAt = 0x80, size_t size = 0x100) {
    std::vector<uint8_t> image(size, 0);
    image[0] = 'M';
    image[1] = 'Z';
    for (int i = 0; i < 4; ++i) {
        image[0x3C + i] = static_cast<uint8_t>(peAt >> (8 * i));
    }
    if (peAt <= size - 4) {
        image[peAt] = 'P';
        image[peAt + 1] = 'E';
    }
    if (peAt <= size - 12) {
        for (int i = 0; i < 4; ++i) {
            image[peAt + 8 + i] = static_cast<uint8_t>(stamp >> (8 * i));
        }
    }
    return image;
}

TEST(LinkTimeStamp, ReadsTheStampOfAProgramImageOnly) {
    EXPECT_EQ(LinkTimeStamp(Image(0x45FFA1B5)), 0x45FFA1B5u);
    EXPECT_EQ(LinkTimeStamp(Image(0xFFFFFFFF)), 0xFFFFFFFFu);
    // The stamp as the last four bytes there are.
    EXPECT_EQ(LinkTimeStamp(Image(1234, 0xF4)), 1234u);

    std::vector<uint8_t> notDos = Image(1234);
    notDos[1] = 'X';
    std::vector<uint8_t> notPe = Image(1234);
    notPe[0x81] = 'X';
    const struct {
        const char* what;
        std::vector<uint8_t> image;
    } refused[] = {
        {"no stamp written", Image(0)},
        {"no DOS header", notDos},
        {"no PE signature", notPe},
        {"PE header past the end", Image(1234, 0x200)},
        {"stamp cut off", Image(1234, 0xF8)},
        {"PE offset near 4 GB", Image(1234, 0xFFFFFFF8)},
        {"shorter than a DOS header", std::vector<uint8_t>{'M', 'Z'}},
        {"nothing", {}},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(LinkTimeStamp(c.image).has_value()) << c.what;
    }
}

}  // namespace
}  // namespace zvp
