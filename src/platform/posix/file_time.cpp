// File modification times and touching on POSIX: stat, lstat/readlink for
// link chains, and futimens for touching.
#include "platform/file_time.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/confinement.h"

namespace platform {

int file_mtime(const char* path, file_time* time) {
  if (!may_reach_path(path)) return -1;
  struct stat status;
  int rc;
  do {
    rc = stat(path, &status);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) return -1;
  time->seconds = static_cast<int64_t>(status.st_mtim.tv_sec);
  time->nanoseconds = static_cast<long>(status.st_mtim.tv_nsec);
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
  // Write-only and no data written: a file we may not read can still be
  // touched, and a concurrent writer never loses a byte to us.
  int fd = open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return fail(-1, "open", failed_step);
  struct stat status;
  int rc;
  do {
    rc = fstat(fd, &status);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) return fail(fd, "fstat", failed_step);
  if (futimens(fd, nullptr) != 0) return fail(fd, "futimens", failed_step);
  close(fd);
  return 0;
}

bool symbolic_links_supported() { return true; }

bool read_symbolic_link(const char* path, file_time* time, std::string* target) {
  struct stat status;
  int rc;
  do {
    rc = lstat(path, &status);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0 || !S_ISLNK(status.st_mode)) return false;
  time->seconds = static_cast<int64_t>(status.st_mtim.tv_sec);
  time->nanoseconds = static_cast<long>(status.st_mtim.tv_nsec);
  // st_size is the target's length, but a link may change under us: grow
  // until the text fits with room to spare.
  size_t size = status.st_size > 0 ? static_cast<size_t>(status.st_size) + 1 : 64;
  for (;;) {
    target->resize(size);
    ssize_t length = readlink(path, target->data(), size);
    if (length < 0) return false;
    if (static_cast<size_t>(length) < size) {
      target->resize(static_cast<size_t>(length));
      return true;
    }
    size *= 2;
  }
}

}  // namespace platform
