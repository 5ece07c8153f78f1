// File modification times and touching on Windows: the file attributes for
// times, the C runtime's descriptor calls and SetFileTime for touching.
#include "platform/file_time.h"

#include "platform/windows/file_attributes.h"
#include "platform/windows/system_errno.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdio>

namespace platform {

int file_mtime(const char* path, file_time* time) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!file_attributes(path, &data)) return -1;
  int64_t nanoseconds = 0;
  split_file_time(data.ftLastWriteTime, &time->seconds, &nanoseconds);
  time->nanoseconds = static_cast<long>(nanoseconds);
  return 0;
}

bool is_absent_error(int error) { return error == ENOENT || error == ENOTDIR; }

namespace {

int fail(int fd, const char* step, const char** failed_step) {
  int saved = errno;
  if (fd >= 0) _close(fd);
  errno = saved;
  *failed_step = step;
  return -1;
}

}  // namespace

int touch_file(const char* path, const char** failed_step) {
  // Write-only and no data written: a concurrent writer never loses a byte
  // to us, and an empty file stays empty.
  int fd = _open(path, _O_WRONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
  if (fd < 0) return fail(-1, "open", failed_step);
  struct _stat64 status;
  if (_fstat64(fd, &status) != 0) return fail(fd, "fstat", failed_step);
  // _futime64 with no times sets whole seconds; a file written earlier in
  // the same second would then look newer.  The system clock the file
  // system itself stamps writes with keeps every tick.
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  if (!SetFileTime(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), nullptr, nullptr, &now)) {
    set_errno_from_last_error();
    return fail(fd, "futime", failed_step);
  }
  _close(fd);
  return 0;
}

// The Windows build keeps the documented behaviour: -L is turned off.
bool symbolic_links_supported() { return false; }

bool read_symbolic_link(const char*, file_time*, std::string*) { return false; }

}  // namespace platform
