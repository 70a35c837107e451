/*
 * Checks the parser that turns a comma-separated option string into VirtualCameraOptions: the
 * defaults from an empty string, bare words and key=value items, repeated keys, and refusal with
 * an error message that names the offending item.
 */
#include "device/virtual_camera_options.h"

#include <gtest/gtest.h>

namespace zvp {
namespace {

TEST(VirtualCameraOptions, DefaultsAndNamedOptions) {
    VirtualCameraOptions options;
    std::string error;
    // An empty string is accepted and yields USB 2.0 high speed at index 0, paced at 40 MB/s.
    ASSERT_TRUE(ParseVirtualCameraOptions("", &options, &error));
    EXPECT_TRUE(options.highSpeed);
    EXPECT_EQ(options.index, 0u);
    EXPECT_EQ(options.busMBps, 40u);

    ASSERT_TRUE(
        ParseVirtualCameraOptions("usb1, index=3,ready=1500,also=7,also=9", &options, &error));
    EXPECT_FALSE(options.highSpeed);
    EXPECT_EQ(options.busMBps, 1u);  // USB 1.1 paces at its own speed
    EXPECT_EQ(options.index, 3u);
    EXPECT_EQ(options.readyMs, 1500u);
    EXPECT_EQ(options.alsoIndices, (std::vector<uint32_t>{7, 9}));
    // With no reindex word, the index after vanishing comes out one past index=3.
    EXPECT_EQ(options.vanishIndex, 4u);

    // An explicit bus speed wins whichever order it comes in.
    ASSERT_TRUE(ParseVirtualCameraOptions("bus=0,usb1", &options, &error));
    EXPECT_EQ(options.busMBps, 0u);

    // One string naming every fault option; the repeated ctlerror keeps its last value, and
    // refusereset is a bare word that sets a flag without a value.
    ASSERT_TRUE(ParseVirtualCameraOptions(
        "failread=3,hangread=5,failfullread=2,ctlerror=31,ctlafter=2,ctlcount=5,hangvendor=4,"
        "hangvendorcount=3,vanish=6,reindex=2,absent=100,pipeinfoerror=1167,hangpipeinfo=2,"
        "watchdog=200,shortread=7,shortreadcount=2,refusereset,ctlerror=1",
        &options, &error));
    EXPECT_EQ(options.failRead, 3u);
    EXPECT_EQ(options.hangRead, 5u);
    EXPECT_EQ(options.failFullReadFrom, 2u);
    EXPECT_EQ(options.controlError, 1u);  // the last word wins; 1 is a refused request
    EXPECT_EQ(options.controlAfter, 2u);
    EXPECT_EQ(options.controlCount, 5u);
    EXPECT_EQ(options.hangVendor, 4u);
    EXPECT_EQ(options.hangVendorCount, 3u);
    EXPECT_EQ(options.vanishAt, 6u);
    EXPECT_EQ(options.vanishIndex, 2u);
    EXPECT_EQ(options.absentMs, 100u);
    EXPECT_EQ(options.pipeInfoError, 1167u);
    EXPECT_EQ(options.hangPipeInfo, 2u);
    EXPECT_EQ(options.watchdogMs, 200u);
    EXPECT_EQ(options.shortRead, 7u);
    EXPECT_EQ(options.shortReadCount, 2u);
    EXPECT_TRUE(options.refuseReset);
}

TEST(VirtualCameraOptions, RefusesWhatItDoesNotKnow) {
    // Each row pairs a refused string with text its error must contain: out-of-range numbers
    // (index=32, also=40, an overflowing bus), signs and trailing letters, unknown words, empty
    // items between or after commas, and zero where a fault needs a positive count or code.
    const struct {
        const char* text;
        const char* mentions;
    } cases[] = {
        {"usb3", "usb3"},           {"index=32", "index"},
        {"index=-1", "index"},      {"index=", "index"},
        {"index=2x", "2x"},         {"ready=abc", "ready"},
        {"speed=1", "speed"},       {"usb2,,index=1", "empty item"},
        {"usb2,", "empty item"},    {"failread=0", "failread"},
        {"ctlerror=0", "ctlerror"},  // no error is not a fault
        {"watchdog=0", "watchdog"}, {"also=40", "also"},
        {"bus=99999999999", "bus"},
    };
    for (const auto& c : cases) {
        VirtualCameraOptions options;
        std::string error;
        EXPECT_FALSE(ParseVirtualCameraOptions(c.text, &options, &error)) << c.text;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << ": " << error;
    }
}

}  // namespace
}  // namespace zvp
