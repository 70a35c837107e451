/*
 * Parses the comma-separated option list into VirtualCameraOptions without allocating strings.
 * ParseCameraOptionWords resets the options to their defaults and splits the text at commas,
 * handing each trimmed item to ParseItem. ParseItem handles the bare words, the repeatable also=N
 * and a table of numeric name=value options with inclusive ranges, which it writes through member
 * pointers. The first bad item stops parsing and fills OptionProblem with views into the caller's
 * text. After the list, the vanish index defaults to the device index after index.
 */
#include "device/virtual_camera_options.h"

#include <charconv>

namespace zvp {
namespace {

constexpr uint32_t kHighestDeviceIndex = 31;

// Accepts plain decimal digits only, and the whole text must be consumed. For example, "12x",
// "+5", "-1" and values above UINT32_MAX are all refused.
bool ParseNumber(std::string_view text, uint32_t* value) {
    if (text.empty()) {
        return false;
    }
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, *value, 10);
    return ec == std::errc() && ptr == end;
}

// Strips only spaces and tabs, so "ready = 1500" parses like "ready=1500".
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

struct NumericOption {
    const char* name;
    // Pointer to the member this option writes. The range lowest..highest is inclusive.
    uint32_t VirtualCameraOptions::*field;
    uint32_t lowest;
    uint32_t highest;
};

// Searched linearly by exact name. The fault counts accept only 1 and up, so a fault stays off
// only by leaving its option out.
constexpr NumericOption kNumericOptions[] = {
    {"index", &VirtualCameraOptions::index, 0, kHighestDeviceIndex},
    {"ready", &VirtualCameraOptions::readyMs, 0, 600000},
    {"bus", &VirtualCameraOptions::busMBps, 0, 1000},
    {"failread", &VirtualCameraOptions::failRead, 1, UINT32_MAX},
    {"hangread", &VirtualCameraOptions::hangRead, 1, UINT32_MAX},
    {"failfullread", &VirtualCameraOptions::failFullReadFrom, 1, UINT32_MAX},
    {"shortread", &VirtualCameraOptions::shortRead, 1, UINT32_MAX},
    {"shortreadcount", &VirtualCameraOptions::shortReadCount, 1, UINT32_MAX},
    {"ctlerror", &VirtualCameraOptions::controlError, 1, UINT32_MAX},
    {"ctlafter", &VirtualCameraOptions::controlAfter, 0, UINT32_MAX},
    {"ctlcount", &VirtualCameraOptions::controlCount, 1, UINT32_MAX},
    {"hangvendor", &VirtualCameraOptions::hangVendor, 1, UINT32_MAX},
    {"hangvendorcount", &VirtualCameraOptions::hangVendorCount, 1, UINT32_MAX},
    {"vanish", &VirtualCameraOptions::vanishAt, 1, UINT32_MAX},
    {"reindex", &VirtualCameraOptions::vanishIndex, 0, kHighestDeviceIndex},
    {"absent", &VirtualCameraOptions::absentMs, 0, 600000},
    {"pipeinfoerror", &VirtualCameraOptions::pipeInfoError, 1, UINT32_MAX},
    {"hangpipeinfo", &VirtualCameraOptions::hangPipeInfo, 1, UINT32_MAX},
    {"watchdog", &VirtualCameraOptions::watchdogMs, 1, 60000},
};

bool ParseItem(std::string_view item, VirtualCameraOptions* options, OptionProblem* problem) {
    if (item == "usb2" || item == "usb1") {
        options->highSpeed = item == "usb2";
        // An explicit bus wins in either order. With "bus=5,usb1", busGiven keeps 5; with
        // "usb1,bus=5", the later item overwrites the 1.
        if (!options->busGiven) {
            options->busMBps = options->highSpeed ? 40 : 1;
        }
        return true;
    }
    if (item == "refusereset") {
        options->refuseReset = true;
        return true;
    }
    const size_t equals = item.find('=');
    // Neither a known bare word nor a name=value pair.
    if (equals == std::string_view::npos) {
        *problem = {OptionProblem::Kind::UnknownWord, item};
        return false;
    }
    // Only the first '=' splits, so "a=b=c" gives the value "b=c", which then fails as a number.
    const std::string_view name = Trim(item.substr(0, equals));
    const std::string_view value = Trim(item.substr(equals + 1));
    uint32_t number = 0;
    if (name == "also") {
        if (!ParseNumber(value, &number) || number > kHighestDeviceIndex) {
            *problem = {OptionProblem::Kind::BadDeviceIndex, name, value, 0, kHighestDeviceIndex};
            return false;
        }
        // Duplicates are kept, in the order given.
        options->alsoIndices.push_back(number);
        return true;
    }
    for (const NumericOption& option : kNumericOptions) {
        if (name != option.name) {
            continue;
        }
        if (!ParseNumber(value, &number) || number < option.lowest || number > option.highest) {
            *problem = {OptionProblem::Kind::BadNumber, name, value, option.lowest, option.highest};
            return false;
        }
        // busGiven and vanishIndexGiven record explicit values so that defaults tied to other
        // options do not override them.
        options->*option.field = number;
        if (name == "bus") {
            options->busGiven = true;
        }
        if (name == "reindex") {
            options->vanishIndexGiven = true;
        }
        return true;
    }
    *problem = {OptionProblem::Kind::UnknownName, name};
    return false;
}

}  // namespace

bool ParseCameraOptionWords(std::string_view text, VirtualCameraOptions* options,
                            OptionProblem* problem) {
    *options = VirtualCameraOptions{};
    std::string_view rest = text;
    while (true) {
        const size_t comma = rest.find(',');
        const std::string_view item = Trim(rest.substr(0, comma));
        // An empty list selects the default camera; an empty item inside one is a typo.
        if (item.empty() && !(comma == std::string_view::npos && Trim(text).empty())) {
            *problem = {OptionProblem::Kind::EmptyItem, text};
            return false;
        }
        if (!item.empty() && !ParseItem(item, options, problem)) {
            return false;
        }
        if (comma == std::string_view::npos) {
            break;
        }
        // Skips past the comma so the next find starts in the following item.
        rest.remove_prefix(comma + 1);
    }
    if (!options->vanishIndexGiven) {
        // Wraps within 0..31, so index=31 gives 0 and index=1 gives 2.
        options->vanishIndex = (options->index + 1) % (kHighestDeviceIndex + 1);
    }
    return true;
}

}  // namespace zvp
