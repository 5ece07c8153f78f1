// File modification times and touching on POSIX: stat and read/write.
#include "platform/file_time.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/confinement.h"

namespace platform {

int file_mtime_seconds(const char* path, int64_t* seconds) {
  if (!may_reach_path(path)) return -1;
  struct stat status;
  int rc;
  do {
    rc = stat(path, &status);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) return -1;
  *seconds = static_cast<int64_t>(status.st_mtime);
  return 0;
}

bool is_absent_error(int error) { return error == ENOENT || error == ENOTDIR; }

namespace {

int fail(int fd, const char* step, const char** failed_step) {
  int saved = errno;
  if (fd >= 0) close(fd);
  errno = saved;
  *failed_step = step;
  return -1;
}

}  // namespace

int touch_file(const char* path, const char** failed_step) {
  if (!may_reach_path(path)) return fail(-1, "open", failed_step);
  int fd = open(path, O_RDWR | O_CREAT, 0666);
  if (fd < 0) return fail(-1, "open", failed_step);
  struct stat status;
  int rc;
  do {
    rc = fstat(fd, &status);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) return fail(fd, "fstat", failed_step);
  char byte = 'x';
  if (status.st_size > 0 && read(fd, &byte, 1) < 0) return fail(fd, "read", failed_step);
  if (lseek(fd, 0, SEEK_SET) < 0) return fail(fd, "lseek", failed_step);
  if (write(fd, &byte, 1) < 0) return fail(fd, "write", failed_step);
  if (status.st_size == 0) {
    // The byte written was only there to change the time: empty it again.
    close(fd);
    fd = open(path, O_RDWR | O_TRUNC, 0666);
    if (fd < 0) return fail(-1, "open", failed_step);
  }
  close(fd);
  return 0;
}

}  // namespace platform
