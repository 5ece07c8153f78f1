// Raw file access on Windows: the CRT's descriptor calls in binary mode.
#include "platform/raw_file.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <climits>
#include <cstdio>

namespace platform {

int raw_open(const char* path, bool update) {
  // Binary mode stops the CRT translating line ends, so offsets and counts are true file bytes;
  // _O_NOINHERIT keeps the descriptor out of child processes.
  return _open(path, (update ? _O_RDWR : _O_RDONLY) | _O_BINARY | _O_NOINHERIT);
}

int64_t raw_read_at(int fd, void* buffer, size_t size, int64_t offset) {
  if (_lseeki64(fd, offset, SEEK_SET) < 0) return -1;
  size_t done = 0;
  while (done < size) {
    // _read reports its count as an int, so no request may exceed INT_MAX: 3221225472 bytes are
    // read as 2147483647 and then 1073741825.
    size_t chunk = size - done > INT_MAX ? INT_MAX : size - done;
    int got = _read(fd, static_cast<char*>(buffer) + done, static_cast<unsigned>(chunk));
    if (got < 0) return -1;
    // End of file is no error: the caller gets a count smaller than size.
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<int64_t>(done);
}

int64_t raw_write_at(int fd, const void* buffer, size_t size, int64_t offset) {
  if (_lseeki64(fd, offset, SEEK_SET) < 0) return -1;
  size_t done = 0;
  while (done < size) {
    size_t chunk = size - done > INT_MAX ? INT_MAX : size - done;
    int put = _write(fd, static_cast<const char*>(buffer) + done, static_cast<unsigned>(chunk));
    // Earlier chunks may already be in the file when -1 is returned.
    if (put < 0) return -1;
    if (put == 0) break;
    done += static_cast<size_t>(put);
  }
  return static_cast<int64_t>(done);
}

int raw_status(int fd, int64_t* size, int64_t* mtime_seconds) {
  struct _stat64 status;
  if (_fstat64(fd, &status) != 0) return -1;
  *size = static_cast<int64_t>(status.st_size);
  *mtime_seconds = static_cast<int64_t>(status.st_mtime);
  return 0;
}

void raw_close(int fd) {
  // _close can change errno; restoring it lets a caller close on a failure path and still report
  // the first error.
  int saved = errno;
  _close(fd);
  errno = saved;
}

}  // namespace platform
