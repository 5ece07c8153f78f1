// Temporary files on POSIX: mkostemp in TMPDIR (else /tmp), mode 0600,
// close-on-exec; anonymous files are unlinked as soon as they exist.
#include "platform/temp_file.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "platform/confinement.h"

namespace platform {

namespace {

// "<dir>/<stem>XXXXXX" in TMPDIR, or /tmp when TMPDIR is unset or empty.
std::string temp_template(const char* stem) {
  const char* dir = std::getenv("TMPDIR");
  std::string path = (dir != nullptr && *dir != '\0') ? dir : "/tmp";
  if (path.back() != '/') path += '/';
  path += stem;
  path += "XXXXXX";
  return path;
}

}  // namespace

int open_anonymous_temp() {
  std::string path = temp_template("qormake_out");
  if (!may_reach_path(path.c_str())) return -1;
  int fd = mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  // Unlinked at once, so no exit path (crash or interrupt) can leave it behind.
  unlink(path.c_str());
  return fd;
}

FILE* create_unique_file(char* name) {
  if (!may_reach_path(name)) return nullptr;
  // mkostemp creates the file with O_EXCL and mode 0600: a name someone else
  // prepared (a link, a file of another user) is never opened.
  int fd = mkostemp(name, O_CLOEXEC);
  if (fd < 0) return nullptr;
  FILE* stream = fdopen(fd, "w");
  if (stream == nullptr) {
    int saved = errno;
    unlink(name);
    close(fd);
    errno = saved;
  }
  return stream;
}

long long seek_to_end(int fd) {
  off_t offset;
  do {
    offset = lseek(fd, 0, SEEK_END);
  } while (offset == -1 && errno == EINTR);
  return offset;
}

bool seek_to_start(int fd) {
  off_t offset;
  do {
    offset = lseek(fd, 0, SEEK_SET);
  } while (offset == -1 && errno == EINTR);
  return offset == 0;
}

bool write_all(int fd, const char* data, size_t length) {
  while (length > 0) {
    ssize_t written = write(fd, data, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    length -= static_cast<size_t>(written);
  }
  return true;
}

long read_some(int fd, char* buffer, size_t capacity) {
  ssize_t count;
  do {
    count = read(fd, buffer, capacity);
  } while (count < 0 && errno == EINTR);
  return static_cast<long>(count);
}

void truncate_to_empty(int fd) {
  while (ftruncate(fd, 0) == -1 && errno == EINTR) {
  }
}

void close_fd(int fd) { close(fd); }

}  // namespace platform
