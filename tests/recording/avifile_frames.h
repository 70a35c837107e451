// What Windows' own AVI reader (the AVIFile library) makes of a file: a
// stricter reader than FFmpeg, which refuses a file without an index.
#pragma once

#include <filesystem>

namespace zvp::recording::testing {

struct AviFileReading {
    long hresult = 0;  // of opening the file and its video stream; 0 when both worked
    long frames = -1;  // the video stream's length
};

AviFileReading ReadWithAviFile(const std::filesystem::path& path);

}  // namespace zvp::recording::testing
