// Appending on Windows: a handle opened with append access alone writes
// every block at the end of the file in one step, whoever else appends.
#include "platform/append_file.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <climits>
#include <cstdint>

#include "platform/confinement.h"
#include "platform/windows/system_errno.h"

namespace platform {

int open_append_file(const char* path, bool start_afresh) {
  if (!may_reach_path(path)) return -1;
  HANDLE handle = CreateFileA(path, FILE_APPEND_DATA | SYNCHRONIZE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              start_afresh ? CREATE_ALWAYS : OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    set_errno_from_last_error();
    return -1;
  }
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
  if (fd < 0) CloseHandle(handle);
  return fd;
}

bool append_text(int fd, std::string_view text) {
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE || text.size() > UINT_MAX) {
    errno = EBADF;
    return false;
  }
  DWORD put = 0;
  if (!WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &put, nullptr)) {
    set_errno_from_last_error();
    return false;
  }
  if (put != text.size()) {
    errno = ENOSPC;
    return false;
  }
  return true;
}

}  // namespace platform
