// A JPEG file the viewer wrote, decoded for the scenarios that look into it.
#pragma once

#include <filesystem>
#include <optional>

#include "tools/harness/bitmap_file.h"

namespace zvp::harness {

// The picture, top row first; nothing if any of the file is not JPEG.
std::optional<Picture> DecodeJpegFile(const std::filesystem::path& file);

}  // namespace zvp::harness
