#include "device/driver_port.h"

#include <cstring>

#include "ui/little_endian.h"

namespace zvp {

VendorRequestBlock MakeVendorRequest(uint8_t request, uint32_t argument) {
    VendorRequestBlock block{};
    block.direction = 1;
    block.requestType = 2;
    block.recipient = 0;
    block.request = request;
    block.value = static_cast<uint16_t>(argument >> 16);
    block.index = static_cast<uint16_t>(argument & 0xFFFF);
    return block;
}

// The reply is a USB interface-information record: a 16-byte header and
// 20-byte pipe records, each led by its 16-bit maximum packet size. Pipe 0 is
// the interrupt pipe, pipe 1 the picture's bulk pipe whose packet size tells
// high speed (512) from full speed (64).
uint32_t WritePipeInformation(uint8_t* reply, bool highSpeed) {
    std::memset(reply, 0, kPipeInfoSize);
    constexpr uint32_t kPipes = 2;
    constexpr uint32_t kLength = 16 + kPipes * 20;
    WriteLittle16(reply, kLength);
    WriteLittle32(reply + 12, kPipes);
    uint8_t* pipe = reply + 16;
    WriteLittle16(pipe, 8);  // interrupt pipe
    pipe[2] = 0x81;
    pipe[3] = 1;
    WriteLittle32(pipe + 4, 3);
    WriteLittle32(pipe + 12, 4096);
    pipe += 20;
    WriteLittle16(pipe, highSpeed ? kHighSpeedPacketSize : kFullSpeedPacketSize);
    pipe[2] = 0x82;
    WriteLittle32(pipe + 4, 2);  // bulk
    WriteLittle32(pipe + 12, 4 * 1024 * 1024);
    return kLength;
}

}  // namespace zvp
