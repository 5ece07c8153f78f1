// The jobserver semaphore on POSIX: a FIFO holding one byte per free token.
// It lives in a directory private to the user, /tmp/qormake-<uid> (0700,
// checked to be ours and not a link), so no other user can make, open or
// drain it; its name carries the creator's process number.  Sub-makes open
// it by name, so no descriptor of it ever has to reach a recipe.
#include "platform/jobserver_semaphore.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/wake_pipe.h"

namespace platform {

namespace {

constexpr char name_prefix[] = "qormake_semaphore_";

int fifo_fd = -1;
bool created_here = false;
std::string fifo_name;
std::string fifo_path;
// A copy of fifo_path for the crash path, which may not touch the heap.
char crash_path[128];
// Tokens read from the FIFO and not written back yet: what a process that
// ends at once still owes the pool.
volatile std::sig_atomic_t tokens_taken = 0;

std::string private_directory() { return "/tmp/qormake-" + std::to_string(static_cast<unsigned long>(geteuid())); }

// The private directory exists, is a real directory (not a link), is ours
// and nobody else may enter it.  `create` makes it when it is missing.
bool check_directory(const std::string& dir, bool create) {
  if (create && mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat info;
  if (lstat(dir.c_str(), &info) != 0) return false;
  if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid() || (info.st_mode & 077) != 0) {
    errno = EPERM;
    return false;
  }
  return true;
}

bool is_semaphore_name(const char* name) {
  size_t prefix_length = sizeof name_prefix - 1;
  if (std::strncmp(name, name_prefix, prefix_length) != 0) return false;
  const char* digits = name + prefix_length;
  if (*digits == '\0') return false;
  for (; *digits != '\0'; ++digits) {
    if (*digits < '0' || *digits > '9') return false;
  }
  return std::strlen(name) < 64;
}

// Opens a FIFO that must be ours; read and write ends at once, so a token
// reader never sees end-of-file and the open never blocks.
bool open_fifo(const std::string& path) {
  int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISFIFO(info.st_mode) || info.st_uid != geteuid()) {
    close(fd);
    errno = EPERM;
    return false;
  }
  fifo_fd = fd;
  return true;
}

void remember(const std::string& name, const std::string& path) {
  fifo_name = name;
  fifo_path = path;
  if (path.size() < sizeof crash_path) std::memcpy(crash_path, path.c_str(), path.size() + 1);
}

// One token byte into the FIFO.
bool put_token() {
  char token = '+';
  ssize_t count;
  do {
    count = write(fifo_fd, &token, 1);
  } while (count < 0 && errno == EINTR);
  return count == 1;
}

}  // namespace

bool sem_create(unsigned count) {
  std::string dir = private_directory();
  if (!check_directory(dir, true)) return false;
  std::string name = name_prefix + std::to_string(static_cast<long>(getpid()));
  std::string path = dir + "/" + name;
  if (mkfifo(path.c_str(), 0600) != 0) {
    // Only this user can write in the directory, and no live process has
    // our number: a FIFO left there belongs to a run that was killed.
    struct stat info;
    if (errno != EEXIST || lstat(path.c_str(), &info) != 0 || !S_ISFIFO(info.st_mode) ||
        info.st_uid != geteuid() || unlink(path.c_str()) != 0 || mkfifo(path.c_str(), 0600) != 0) {
      if (errno == 0) errno = EEXIST;
      return false;
    }
  }
  if (!open_fifo(path)) {
    int saved = errno;
    unlink(path.c_str());
    errno = saved;
    return false;
  }
  remember(name, path);
  created_here = true;
  for (unsigned index = 0; index < count; ++index) {
    if (!put_token()) {
      int saved = errno;
      sem_close();
      errno = saved;
      return false;
    }
  }
  return true;
}

bool sem_open_by_name(const char* name) {
  if (!is_semaphore_name(name)) {
    errno = EINVAL;
    return false;
  }
  std::string dir = private_directory();
  if (!check_directory(dir, false)) return false;
  std::string path = dir + "/" + name;
  if (!open_fifo(path)) return false;
  remember(name, path);
  created_here = false;
  return true;
}

void sem_close() {
  if (fifo_fd >= 0) close(fifo_fd);
  fifo_fd = -1;
  if (created_here) unlink(fifo_path.c_str());
  created_here = false;
  crash_path[0] = '\0';
  tokens_taken = 0;
  fifo_name.clear();
  fifo_path.clear();
}

const char* sem_name() { return fifo_name.c_str(); }

bool sem_active() { return fifo_fd >= 0; }

bool sem_try_take() {
  if (fifo_fd < 0) return false;
  char token;
  ssize_t count;
  do {
    count = read(fifo_fd, &token, 1);
  } while (count < 0 && errno == EINTR);
  if (count != 1) return false;
  tokens_taken = tokens_taken + 1;
  return true;
}

bool release_jobserver_semaphore() {
  if (fifo_fd < 0) {
    errno = EBADF;
    return false;
  }
  if (!put_token()) return false;
  if (tokens_taken > 0) tokens_taken = tokens_taken - 1;
  return true;
}

int wait_token_or_child() {
  if (fifo_fd < 0) {
    errno = EBADF;
    return -1;
  }
  for (;;) {
    int ready = wait_for_wake_or_readable(fifo_fd);
    if (ready < 0) return -1;
    if (ready == 0) return 0;
    // Another process may have taken the token first: sleep again.
    if (sem_try_take()) return 1;
  }
}

// Every failure above leaves its reason in errno.
sem_error sem_last_error() {
  int error = errno;
  return sem_error{error, std::strerror(error)};
}

void sem_give_back_at_once() {
  if (fifo_fd < 0) return;
  while (tokens_taken > 0 && put_token()) tokens_taken = tokens_taken - 1;
  if (created_here && crash_path[0] != '\0') unlink(crash_path);
  crash_path[0] = '\0';
}

}  // namespace platform
