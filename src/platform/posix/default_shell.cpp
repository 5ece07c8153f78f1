// The default shell on POSIX; every shell here is Unix-style.
#include "platform/default_shell.h"

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

const char* default_shell_name() { return "/bin/sh"; }

bool has_command_interpreter() { return false; }

bool is_executable_file(const char* path) {
  struct stat info;
  return stat(path, &info) == 0 && S_ISREG(info.st_mode) && access(path, X_OK) == 0;
}

}  // namespace platform
