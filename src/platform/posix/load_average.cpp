// The load average on POSIX: getloadavg.
#include "platform/load_average.h"

#include <stdlib.h>
#include <time.h>

namespace platform {

double load_average() {
  double load = 0;
  return getloadavg(&load, 1) == 1 ? load : 0.0;
}

long long now_seconds() { return static_cast<long long>(time(nullptr)); }

}  // namespace platform
