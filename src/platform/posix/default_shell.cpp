// The default shell on POSIX.
#include "platform/default_shell.h"

namespace platform {

const char* default_shell_name() { return "/bin/sh"; }

}  // namespace platform
