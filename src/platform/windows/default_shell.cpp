// The default shell on Windows: a Unix-style shell found along PATH.
#include "platform/default_shell.h"

#include <sys/stat.h>

namespace platform {

const char* default_shell_name() { return "sh.exe"; }

bool has_command_interpreter() { return true; }

bool is_executable_file(const char* path) {
  struct _stat info;
  return _stat(path, &info) == 0 && (info.st_mode & _S_IFREG) != 0;
}

}  // namespace platform
