// A clock that only moves forward and that every process of the machine
// reads alike, so that times taken in different processes compare.
#pragma once

#include <cstdint>

namespace platform {

// Microseconds since a fixed point of the machine (its start, say).
int64_t monotonic_microseconds();

}  // namespace platform
