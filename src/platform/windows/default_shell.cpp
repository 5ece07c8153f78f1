// The default shell on Windows: a Unix-style shell found along PATH.
#include "platform/default_shell.h"

namespace platform {

const char* default_shell_name() { return "sh.exe"; }

}  // namespace platform
