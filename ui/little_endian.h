// Little-endian byte order, whatever the processor's own: the order of the
// file headers the program writes (BMP) and reads (the program's own image
// header), and of the driver's descriptors and request arguments.
#pragma once

#include <cstdint>

namespace zvp {

inline void WriteLittle16(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

inline void WriteLittle32(uint8_t* at, uint32_t value) {
    WriteLittle16(at, value);
    WriteLittle16(at + 2, value >> 16);
}

inline uint32_t ReadLittle32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

}  // namespace zvp
