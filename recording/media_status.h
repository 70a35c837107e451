// Status codes of the media layer. Every operation the recorder makes returns
// one of these; like a COM status, a negative value is a failure, so the
// recorder maps each failed call to its own error message without knowing why
// the layer failed.
#pragma once

#include <cstdint>

namespace zvp::recording {

using MediaStatus = std::int32_t;

inline constexpr MediaStatus kMediaOk = 0;
inline constexpr MediaStatus kMediaInvalidArgument = -1;
inline constexpr MediaStatus kMediaWrongState = -2;
inline constexpr MediaStatus kMediaTimedOut = -3;
inline constexpr MediaStatus kMediaWriteFailed = -4;
inline constexpr MediaStatus kMediaEncoderFailed = -5;
inline constexpr MediaStatus kMediaOutOfMemory = -6;

inline constexpr bool MediaFailed(MediaStatus status) {
    return status < 0;
}

}  // namespace zvp::recording
