// Which requests the virtual camera's fault options spoil: the n-th
// pipe-information query, vendor request or pipe read either goes through,
// hangs, fails with an error, takes the camera away or delivers half of what
// was asked. One set of rules for the in-process virtual port and the test
// kernel driver, so a test's options mean the same on both paths; each keeps
// its own request counters and carries the answer out in its own terms.
#pragma once

#include <cstdint>

#include "device/virtual_camera_options.h"

namespace zvp {

enum class RequestFault : uint8_t { None, Hang, Fail, Vanish, ShortRead };

struct FaultAnswer {
    RequestFault fault = RequestFault::None;
    uint32_t error = 0;  // the platform error of Fail and Vanish
    bool operator==(const FaultAnswer&) const = default;
};

// `query` counts pipe-information queries from 1.
FaultAnswer PipeInfoFault(const VirtualCameraOptions& options, uint32_t query);
// `request` counts vendor requests from 1.
FaultAnswer VendorFault(const VirtualCameraOptions& options, uint32_t request);
// `read` counts pipe reads from 1; `fullHalfRead` counts, from 1, the reads of
// half a full-resolution frame, 0 when this read is not one.
FaultAnswer ReadFault(const VirtualCameraOptions& options, uint32_t read, uint32_t fullHalfRead);

}  // namespace zvp
