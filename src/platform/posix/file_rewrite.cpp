// Whole-file rewrites on POSIX: an fcntl lock on the file itself, a
// temporary file in the same directory and rename(2).
#include "platform/file_rewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/temp_file.h"

namespace platform {

namespace {

int open_retrying(const char* path, int flags) {
  int fd;
  do {
    fd = open(path, flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int lock_whole(int fd) {
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  int rc;
  do {
    rc = fcntl(fd, F_SETLKW, &lock);
  } while (rc == -1 && errno == EINTR);
  return rc;
}

}  // namespace

int acquire_rewrite_lock(const char* path) {
  for (;;) {
    int fd = open_retrying(path, O_RDWR | O_CREAT);
    if (fd < 0) return -1;
    if (lock_whole(fd) != 0) {
      int saved = errno;
      close(fd);
      errno = saved;
      return -1;
    }
    // The holder before us may have renamed a new version over the file we
    // waited on: then our lock guards a file nobody reads any more.
    struct stat held;
    struct stat named;
    if (fstat(fd, &held) == 0 && stat(path, &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino) {
      return fd;
    }
    close(fd);
  }
}

void release_rewrite_lock(int handle) { close(handle); }

// Read through the locked descriptor: closing any other descriptor of the
// file would drop this process's fcntl locks on it.
bool read_locked_file(const char*, int handle, std::string* out) {
  out->clear();
  if (!seek_to_start(handle)) return false;
  char buffer[65536];
  for (;;) {
    long count = read_some(handle, buffer, sizeof buffer);
    if (count < 0) return false;
    if (count == 0) return true;
    out->append(buffer, static_cast<size_t>(count));
  }
}

bool replace_file(const char* path, std::string_view data) {
  std::string temp = std::string(path) + ".XXXXXX";
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  // The new version keeps the permissions of the file it replaces (mkostemp
  // made it 0600).
  struct stat old_status;
  bool ok = stat(path, &old_status) != 0 || fchmod(fd, old_status.st_mode & 07777) == 0;
  ok = ok && write_all(fd, data.data(), data.size());
  int saved = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (ok && rename(temp.c_str(), path) == 0) return true;
  if (ok) saved = errno;
  unlink(temp.c_str());
  errno = saved;
  return false;
}

}  // namespace platform
