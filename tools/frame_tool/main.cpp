/*
 * Passes the arguments after the program name to FrameToolMain and exits with its status.
 */
#include <iostream>
#include <string_view>
#include <vector>

#include "tools/frame_tool/frame_tool.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return zvp::FrameToolMain(arguments, std::cerr);
}
