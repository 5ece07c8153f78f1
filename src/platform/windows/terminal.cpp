// Terminal tests on Windows: a descriptor is a console when GetConsoleMode
// succeeds on its handle; the console's name is always "CONOUT$".
#include "platform/terminal.h"

#include <cerrno>

#include <io.h>
#include <windows.h>

namespace platform {

bool is_terminal(int fd) {
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return false;
  }
  DWORD mode;
  if (GetConsoleMode(handle, &mode)) return true;
  errno = ENOTTY;
  return false;
}

const char* terminal_name(int fd) { return is_terminal(fd) ? "CONOUT$" : nullptr; }

}  // namespace platform
