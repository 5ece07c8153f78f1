// The monotonic clock on POSIX: CLOCK_MONOTONIC, shared by all processes.
#include "platform/monotonic_clock.h"

#include <time.h>

namespace platform {

int64_t monotonic_microseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

}  // namespace platform
