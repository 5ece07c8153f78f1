// The output lock on POSIX: an unlinked temporary file whose descriptor the
// children inherit, locked with classic fcntl record locks on byte 0.  Record
// locks belong to processes, so a parent and its sub-makes exclude each other
// through the one shared descriptor.
#include "platform/output_lock.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Written at the start of every lock file: a descriptor number received from
// a parent is trusted only when it leads to this text.
constexpr char lock_signature[] = "qormake output lock\n";
constexpr size_t signature_length = sizeof lock_signature - 1;

int lock_fd = -1;

// The descriptor written in `text` ("0x" optional, hex digits, nothing
// after), or -1.
int parse_handle(const char* text) {
  if (text == nullptr) return -1;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text += 2;
  if (*text == '\0') return -1;
  long value = 0;
  for (; *text != '\0'; ++text) {
    char c = *text;
    int digit = (c >= '0' && c <= '9')   ? c - '0'
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                         : -1;
    if (digit < 0) return -1;
    value = value * 16 + digit;
    if (value > INT_MAX) return -1;
  }
  return static_cast<int>(value);
}

// True when `fd` is an open, writable regular file that begins with our
// signature: a number that names anything else is never locked or kept.
bool is_inherited_lock(int fd) {
  if (fd < 0) return false;
  int flags = fcntl(fd, F_GETFL);
  if (flags == -1 || (flags & O_ACCMODE) != O_RDWR) return false;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  char found[signature_length];
  ssize_t count;
  do {
    count = pread(fd, found, signature_length, 0);
  } while (count < 0 && errno == EINTR);
  return count == static_cast<ssize_t>(signature_length) &&
         std::memcmp(found, lock_signature, signature_length) == 0;
}

// A fresh lock file, unlinked, signed, inherited by children; -1 on failure.
int create_lock() {
  const char* dir = std::getenv("TMPDIR");
  std::string path = (dir != nullptr && *dir != '\0') ? dir : "/tmp";
  if (path.back() != '/') path += '/';
  path += "qormake_lockXXXXXX";
  int fd = mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  unlink(path.c_str());
  ssize_t written;
  do {
    written = pwrite(fd, lock_signature, signature_length, 0);
  } while (written < 0 && errno == EINTR);
  int flags = fcntl(fd, F_GETFD);
  if (written != static_cast<ssize_t>(signature_length) || flags == -1 ||
      fcntl(fd, F_SETFD, flags & ~FD_CLOEXEC) == -1) {
    close(fd);
    return -1;
  }
  return fd;
}

int set_lock(short type, int command) {
  if (lock_fd < 0) {
    errno = EBADF;
    return -1;
  }
  struct flock request = {};
  request.l_type = type;
  request.l_whence = SEEK_SET;
  request.l_start = 0;
  request.l_len = 1;
  int result;
  do {
    result = fcntl(lock_fd, command, &request);
  } while (result == -1 && errno == EINTR);
  return result == -1 ? -1 : 0;
}

}  // namespace

intptr_t output_lock_open(const char* inherited_text) {
  if (lock_fd >= 0) return lock_fd;
  int received = parse_handle(inherited_text);
  lock_fd = is_inherited_lock(received) ? received : create_lock();
  if (lock_fd < 0) {
    errno = ENOLCK;
    return -1;
  }
  return lock_fd;
}

int output_lock_acquire() { return set_lock(F_WRLCK, F_SETLKW); }

int output_lock_release() { return set_lock(F_UNLCK, F_SETLK); }

void output_lock_reset() {
  if (lock_fd >= 0) close(lock_fd);
  lock_fd = -1;
}

}  // namespace platform
