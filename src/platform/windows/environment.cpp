// The process environment on Windows.
#include "platform/environment.h"

#include <cstdlib>

namespace platform {

char** environment_vector() { return _environ; }

}  // namespace platform
