// The load average on Windows: the system keeps none, so it counts as 0.
#include "platform/load_average.h"

#include <ctime>

namespace platform {

double load_average() { return 0.0; }

long long now_seconds() { return static_cast<long long>(std::time(nullptr)); }

}  // namespace platform
