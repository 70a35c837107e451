// Where the AVI writer puts its bytes: positioned writes and cutting the file
// back. The writer's crash safety rests on the order of these calls, so it
// talks to this small interface; the program gives it the file, tests give it
// a sink that fails on demand or keeps a copy of the file after every call.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zvp::recording {

class AviSink {
public:
    virtual ~AviSink() = default;
    // True only when every byte landed. A write that fails may have left part
    // of its bytes in the file.
    virtual bool WriteAt(std::uint64_t offset, const std::uint8_t* data, std::size_t size) = 0;
    // Cuts the file back to size bytes.
    virtual bool Truncate(std::uint64_t size) = 0;
};

}  // namespace zvp::recording
