// File modification times and touching on Windows: _stat64 and the CRT's
// descriptor calls.
#include "platform/file_time.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdio>

namespace platform {

int file_mtime_seconds(const char* path, int64_t* seconds) {
  struct _stat64 status;
  if (_stat64(path, &status) != 0) return -1;
  *seconds = static_cast<int64_t>(status.st_mtime);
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
  int fd = _open(path, _O_RDWR | _O_CREAT | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (fd < 0) return fail(-1, "open", failed_step);
  struct _stat64 status;
  if (_fstat64(fd, &status) != 0) return fail(fd, "fstat", failed_step);
  char byte = 'x';
  if (status.st_size > 0 && _read(fd, &byte, 1) < 0) return fail(fd, "read", failed_step);
  if (_lseek(fd, 0, SEEK_SET) < 0) return fail(fd, "lseek", failed_step);
  if (_write(fd, &byte, 1) < 0) return fail(fd, "write", failed_step);
  if (status.st_size == 0) {
    // The byte written was only there to change the time: empty it again.
    _close(fd);
    fd = _open(path, _O_RDWR | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) return fail(-1, "open", failed_step);
  }
  _close(fd);
  return 0;
}

}  // namespace platform
