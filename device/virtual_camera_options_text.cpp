/*
 * Turns an OptionProblem into a one-line message for ParseVirtualCameraOptions, the std::string
 * front end of ParseCameraOptionWords, which reports success unchanged.
 */
#include <initializer_list>

#include "device/virtual_camera_options.h"

namespace zvp {
namespace {

// Built by appending: GCC 12 at -O3 warns falsely on chains of string +.
std::string Describe(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (std::string_view piece : pieces) {
        text.append(piece);
    }
    return text;
}

std::string Describe(const OptionProblem& problem) {
    switch (problem.kind) {
        case OptionProblem::Kind::UnknownWord:
        // Both kinds fall through to the "unknown option" message after the switch.
        case OptionProblem::Kind::UnknownName:
            break;
        case OptionProblem::Kind::BadDeviceIndex:
            // The range is written out here and must follow kHighestDeviceIndex in the parser.
            return Describe({"\"", problem.name, "\" needs a device index from 0 to 31, not \"",
                             problem.value, "\""});
        case OptionProblem::Kind::BadNumber:
            return Describe({"\"", problem.name, "\" needs a number from ",
                             std::to_string(problem.lowest), " to ",
                             std::to_string(problem.highest), ", not \"", problem.value, "\""});
        case OptionProblem::Kind::EmptyItem:
            return Describe({"empty item in the option list \"", problem.name, "\""});
    }
    return Describe({"unknown option \"", problem.name, "\""});
}

}  // namespace

bool ParseVirtualCameraOptions(const std::string& text, VirtualCameraOptions* options,
                               std::string* error) {
    OptionProblem problem;
    if (ParseCameraOptionWords(text, options, &problem)) {
        return true;
    }
    *error = Describe(problem);
    return false;
}

}  // namespace zvp
