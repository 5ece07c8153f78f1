// Raw file access on POSIX: open, pread, pwrite, fstat.
#include "platform/raw_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/confinement.h"

namespace platform {

int raw_open(const char* path, bool update) {
  if (!may_reach_path(path)) return -1;
  int fd;
  do {
    fd = open(path, (update ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int64_t raw_read_at(int fd, void* buffer, size_t size, int64_t offset) {
  size_t done = 0;
  while (done < size) {
    // Recomputed each round because pread does not move the descriptor's position: for 100 bytes
    // at offset 8, a first read of 60 is followed by one of 40 at 68.
    off_t at = static_cast<off_t>(offset + static_cast<int64_t>(done));
    ssize_t got = pread(fd, static_cast<char*>(buffer) + done, size - done, at);
    if (got < 0 && errno == EINTR) continue;
    // An error discards the count of bytes already read, though they stay in the buffer.
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<int64_t>(done);
}

int64_t raw_write_at(int fd, const void* buffer, size_t size, int64_t offset) {
  size_t done = 0;
  while (done < size) {
    off_t at = static_cast<off_t>(offset + static_cast<int64_t>(done));
    ssize_t put = pwrite(fd, static_cast<const char*>(buffer) + done, size - done, at);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return -1;
    // Stopping on zero keeps the loop from spinning without progress; the caller has to compare
    // the count with size.
    if (put == 0) break;
    done += static_cast<size_t>(put);
  }
  return static_cast<int64_t>(done);
}

int raw_status(int fd, int64_t* size, int64_t* mtime_seconds) {
  struct stat status;
  int rc;
  do {
    rc = fstat(fd, &status);
  } while (rc != 0 && errno == EINTR);
  // On failure both outputs are left untouched.
  if (rc != 0) return -1;
  *size = static_cast<int64_t>(status.st_size);
  *mtime_seconds = static_cast<int64_t>(status.st_mtime);
  return 0;
}

void raw_close(int fd) {
  // close may change errno, so a caller can close after a failed read or write and still report
  // that failure.
  int saved = errno;
  close(fd);
  errno = saved;
}

}  // namespace platform
