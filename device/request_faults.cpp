/*
 * Each function checks its counter against the options in a fixed order, and the first fault that
 * matches wins: a hang goes before an error, a vanish or a short read. Otherwise the answer is the
 * default of no fault.
 */
#include "device/request_faults.h"

#include "device/driver_port.h"

namespace zvp {
namespace {

// Whether `number` is one of the `count` requests from `first` on (first 0: none).
bool InRun(uint32_t number, uint32_t first, uint32_t count) {
    // Written as a difference so that first + count is never formed and cannot overflow; first 5
    // and count 3 cover requests 5, 6 and 7.
    return first != 0 && number >= first && number - first < count;
}

FaultAnswer Failing(uint32_t error) {
    return {RequestFault::Fail, error};
}

}  // namespace

FaultAnswer PipeInfoFault(const VirtualCameraOptions& options, uint32_t query) {
    if (query == options.hangPipeInfo) {
        return {RequestFault::Hang};
    }
    if (options.pipeInfoError != 0) {
        return Failing(options.pipeInfoError);
    }
    return {};
}

FaultAnswer VendorFault(const VirtualCameraOptions& options, uint32_t request) {
    if (InRun(request, options.hangVendor, options.hangVendorCount)) {
        return {RequestFault::Hang};
    }
    if (options.vanishAt != 0 && request == options.vanishAt) {
        return {RequestFault::Vanish, kErrorDeviceNotConnected};
    }
    // Requests after controlAfter fail. A controlCount of 0 fails every later request; otherwise
    // only that many fail, so after 10 with count 2, requests 11 and 12 fail.
    if (options.controlError != 0 && request > options.controlAfter &&
        (options.controlCount == 0 || request - options.controlAfter <= options.controlCount)) {
        return Failing(options.controlError);
    }
    return {};
}

FaultAnswer ReadFault(const VirtualCameraOptions& options, uint32_t read, uint32_t fullHalfRead) {
    if (read == options.hangRead) {
        return {RequestFault::Hang};
    }
    // A read also fails from the failFullReadFrom-th read of half a full-resolution frame onwards,
    // and every such read after it fails too.
    if (read == options.failRead || (fullHalfRead != 0 && options.failFullReadFrom != 0 &&
                                     fullHalfRead >= options.failFullReadFrom)) {
        return Failing(kErrorGenFailure);
    }
    if (InRun(read, options.shortRead, options.shortReadCount)) {
        return {RequestFault::ShortRead};
    }
    return {};
}

}  // namespace zvp
