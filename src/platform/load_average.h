// The system's load average and the clock in whole seconds, for the -l limit.
#pragma once

namespace platform {

// The one-minute load average; 0 when the system cannot tell.
double load_average();
// The current time in whole seconds.
long long now_seconds();

}  // namespace platform
