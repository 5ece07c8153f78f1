// Terminal tests on POSIX: isatty and ttyname.
#include "platform/terminal.h"

#include <unistd.h>

namespace platform {

bool is_terminal(int fd) { return isatty(fd) == 1; }

const char* terminal_name(int fd) { return ttyname(fd); }

}  // namespace platform
