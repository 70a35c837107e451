#include "device/driver_port.h"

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

}  // namespace zvp
