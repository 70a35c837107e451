/*
 * Checks the functions that decide, from parsed virtual-camera options and the running number of a
 * vendor request, read or pipe-information query, whether that call should hang, fail, vanish,
 * come up short or go through. Each test is a table of option strings and call numbers run through
 * the same parse-then-ask loop, so a new case is one more row.
 */
#include "device/request_faults.h"

#include <gtest/gtest.h>

#include "device/driver_port.h"

namespace zvp {
namespace {

// The answer that lets the call go through untouched; faults that carry no error code use 0 as
// their error.
constexpr FaultAnswer kNone{};
constexpr FaultAnswer kHang{RequestFault::Hang, 0};
constexpr FaultAnswer kShort{RequestFault::ShortRead, 0};
constexpr FaultAnswer Fail(uint32_t error) {
    return {RequestFault::Fail, error};
}

// Parses a row's option string; a string the parser refuses fails the current test, but the
// options object is still returned so the row's own check runs as well.
VirtualCameraOptions Options(const char* words) {
    VirtualCameraOptions options;
    std::string error;
    EXPECT_TRUE(ParseVirtualCameraOptions(words, &options, &error)) << words << ": " << error;
    return options;
}

TEST(RequestFaults, VendorRequestsFollowTheirOptionsInOrder) {
    // Rows are independent because each parses its own options: hangvendor=3 with
    // hangvendorcount=2 hangs requests 3 and 4 and lets 5 through, and ctlafter=2 with ctlcount=2
    // fails requests 3 and 4.
    const struct {
        const char* options;
        uint32_t request;
        FaultAnswer expected;
    } cases[] = {
        {"usb2", 1, kNone},
        {"usb2,hangvendor=3", 2, kNone},
        {"usb2,hangvendor=3", 3, kHang},
        {"usb2,hangvendor=3", 4, kNone},  // one by default
        {"usb2,hangvendor=3,hangvendorcount=2", 4, kHang},
        {"usb2,hangvendor=3,hangvendorcount=2", 5, kNone},
        {"usb2,vanish=5", 5, {RequestFault::Vanish, kErrorDeviceNotConnected}},
        {"usb2,vanish=5", 6, kNone},
        {"usb2,ctlerror=1", 1, Fail(1)},  // from the first request on, for good
        {"usb2,ctlerror=1", 900, Fail(1)},
        {"usb2,ctlerror=1,ctlafter=2", 2, kNone},
        {"usb2,ctlerror=1,ctlafter=2,ctlcount=2", 3, Fail(1)},
        {"usb2,ctlerror=1,ctlafter=2,ctlcount=2", 4, Fail(1)},
        {"usb2,ctlerror=1,ctlafter=2,ctlcount=2", 5, kNone},
        // A hang comes before the other faults of the same request.
        {"usb2,hangvendor=2,vanish=2,ctlerror=1", 2, kHang},
        {"usb2,vanish=2,ctlerror=1", 2, {RequestFault::Vanish, kErrorDeviceNotConnected}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VendorFault(Options(c.options), c.request), c.expected)
            << c.options << " request " << c.request;
    }
}

TEST(RequestFaults, ReadsFollowTheirOptionsInOrder) {
    // The third field counts reads within a full frame: with failfullread=2 the read numbered 2
    // there fails, while a read numbered 1 and a read outside a full frame (0) pass.
    const struct {
        const char* options;
        uint32_t read;
        uint32_t fullHalfRead;
        FaultAnswer expected;
    } cases[] = {
        {"usb2", 1, 0, kNone},
        {"usb2,hangread=4", 4, 0, kHang},
        {"usb2,failread=4", 4, 0, Fail(kErrorGenFailure)},
        {"usb2,failread=4", 5, 0, kNone},
        {"usb2,shortread=2", 2, 0, kShort},
        {"usb2,shortread=2", 3, 0, kNone},
        {"usb2,shortread=2,shortreadcount=3", 4, 0, kShort},
        {"usb2,shortread=2,shortreadcount=3", 5, 0, kNone},
        {"usb2,failfullread=2", 9, 1, kNone},
        {"usb2,failfullread=2", 10, 2, Fail(kErrorGenFailure)},
        {"usb2,failfullread=2", 11, 0, kNone},  // a read that is not of a full frame
        {"usb2,hangread=3,failread=3,shortread=3", 3, 0, kHang},
        {"usb2,failread=3,shortread=3", 3, 0, Fail(kErrorGenFailure)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadFault(Options(c.options), c.read, c.fullHalfRead), c.expected)
            << c.options << " read " << c.read;
    }
}

TEST(RequestFaults, PipeInformationQueries) {
    const struct {
        const char* options;
        uint32_t query;
        FaultAnswer expected;
    } cases[] = {
        {"usb2", 1, kNone},
        {"usb2,hangpipeinfo=2", 1, kNone},
        {"usb2,hangpipeinfo=2", 2, kHang},
        {"usb2,pipeinfoerror=50", 1, Fail(50)},
        {"usb2,hangpipeinfo=1,pipeinfoerror=50", 1, kHang},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PipeInfoFault(Options(c.options), c.query), c.expected)
            << c.options << " query " << c.query;
    }
}

}  // namespace
}  // namespace zvp
