// The process environment on POSIX.
#include "platform/environment.h"

extern char** environ;

namespace platform {

char** environment_vector() { return environ; }

}  // namespace platform
