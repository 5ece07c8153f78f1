// The jobserver semaphore on POSIX: a FIFO holding one byte per free token.
// It lives in a directory private to the user, /tmp/qormake-<uid> (0700,
// checked to be ours and not a link), so no other user can make, open or
// drain it; its name carries the creator's process number.  Sub-makes open
// it by name.  Other programs that share job slots know the same FIFO by its
// path (--jobserver-auth=fifo:PATH), and recursive lines get two inherited
// descriptors on it (--jobserver-auth=R,W); a pool handed down by another
// server either way is joined the same way.
#include "platform/jobserver_semaphore.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/wake_pipe.h"
#include "platform/working_dir.h"

namespace platform {

namespace {

constexpr char name_prefix[] = "qormake_semaphore_";

int fifo_fd = -1;
bool created_here = false;
std::string fifo_name;
std::string fifo_path;
// What children may name the pool by: "fifo:" and its absolute path.
std::string auth_text;
// The descriptors recursive lines inherit: blocking, as the protocol's
// clients expect, and close-on-exec except while a child is being started.
// A pool handed down as R,W lends the very descriptors it came with.
int lend_read = -1;
int lend_write = -1;
bool lend_inherited = false;
// The descriptors named for a pool in the environment that were open when
// the process started, with the file each was open on.
struct inherited_descriptor {
  int fd;
  dev_t device;
  ino_t inode;
};
std::vector<inherited_descriptor> inherited;
// The bytes taken and not yet given back: a foreign server may tell tokens
// apart, so each goes back as it came.
std::string taken_bytes;
// A copy of fifo_path for the crash path, which may not touch the heap.
char crash_path[128];
// Tokens read from the FIFO and not written back yet: what a process that
// ends at once still owes the pool.
volatile std::sig_atomic_t tokens_taken = 0;

std::string private_directory() {
  return "/tmp/qormake-" + std::to_string(static_cast<unsigned long>(geteuid()));
}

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
  auth_text = "fifo:" + path;
  if (path.size() < sizeof crash_path) std::memcpy(crash_path, path.c_str(), path.size() + 1);
}

// One token byte into the FIFO.
bool put_token(char token = '+') {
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

bool sem_is_own_name(const char* name) { return is_semaphore_name(name); }

void sem_close() {
  if (fifo_fd >= 0) close(fifo_fd);
  fifo_fd = -1;
  for (int* fd : {&lend_read, &lend_write}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
  lend_inherited = false;
  taken_bytes.clear();
  auth_text.clear();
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
  taken_bytes += token;
  tokens_taken = tokens_taken + 1;
  return true;
}

bool release_jobserver_semaphore() {
  if (fifo_fd < 0) {
    errno = EBADF;
    return false;
  }
  char token = taken_bytes.empty() ? '+' : taken_bytes.back();
  if (!put_token(token)) return false;
  if (!taken_bytes.empty()) taken_bytes.pop_back();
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

namespace {

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// "R,W": two descriptor numbers, nothing else.
bool parse_descriptor_pair(const char* text, int* read_fd, int* write_fd) {
  int* target = read_fd;
  *read_fd = *write_fd = -1;
  for (const char* c = text;; ++c) {
    if (*c >= '0' && *c <= '9') {
      if (*target < 0) *target = 0;
      if (*target > 100000000) return false;
      *target = *target * 10 + (*c - '0');
    } else if (*c == ',' && target == read_fd && *read_fd >= 0) {
      target = write_fd;
    } else {
      return *c == '\0' && target == write_fd && *write_fd >= 0;
    }
  }
}

// The handed descriptor `fd` is open, is a pipe or FIFO and allows `access`
// (O_RDONLY or O_WRONLY); its identity goes to `info`.
bool check_descriptor(int fd, int access, struct stat* info, std::string* reason) {
  std::string number = std::to_string(fd);
  // Standard streams are the children's; they never carry a pool.
  if (fd <= 2) {
    *reason = "descriptor " + number + " is a standard stream";
    return false;
  }
  bool open_at_start = false;
  for (const inherited_descriptor& entry : inherited) {
    open_at_start = open_at_start || entry.fd == fd;
  }
  int flags = fcntl(fd, F_GETFL);
  if (!open_at_start || flags < 0) {
    *reason = "descriptor " + number + " is not open";
    return false;
  }
  if (fstat(fd, info) != 0 || !S_ISFIFO(info->st_mode)) {
    *reason = "descriptor " + number + " is not a pipe or FIFO";
    return false;
  }
  for (const inherited_descriptor& entry : inherited) {
    if (entry.fd == fd && (entry.device != info->st_dev || entry.inode != info->st_ino)) {
      *reason = "descriptor " + number + " is not open";
      return false;
    }
  }
  int mode = flags & O_ACCMODE;
  if (mode != O_RDWR && mode != access) {
    *reason =
        "descriptor " + number + (access == O_RDONLY ? " is not open for reading" : " is not open for writing");
    return false;
  }
  return true;
}

// The descriptors are shared with the parent and its other children, so their
// blocking mode is not ours to change: tokens are taken through a
// non-blocking description of our own, opened through /proc.
bool join_descriptors(const char* text, std::string* reason, bool* hint_recursive) {
  int read_fd;
  int write_fd;
  if (!parse_descriptor_pair(text, &read_fd, &write_fd)) {
    *reason = "it names neither fifo:PATH nor two descriptors R,W";
    return false;
  }
  struct stat read_info;
  struct stat write_info;
  if (!check_descriptor(read_fd, O_RDONLY, &read_info, reason) ||
      !check_descriptor(write_fd, O_WRONLY, &write_info, reason)) {
    *hint_recursive = true;
    return false;
  }
  if (!same_file(read_info, write_info)) {
    *reason = "descriptors " + std::string(text) + " are not the two ends of one pipe";
    return false;
  }
  std::string own_path = "/proc/self/fd/" + std::to_string(read_fd);
  int fd = open(own_path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  struct stat info;
  if (fd < 0 || fstat(fd, &info) != 0 || !same_file(info, read_info)) {
    *reason =
        std::string("no descriptor of its own could be opened on it: ") + std::strerror(fd < 0 ? errno : EPERM);
    if (fd >= 0) close(fd);
    return false;
  }
  fifo_fd = fd;
  // Only recursive lines inherit them from here on.
  fcntl(read_fd, F_SETFD, FD_CLOEXEC);
  fcntl(write_fd, F_SETFD, FD_CLOEXEC);
  lend_read = read_fd;
  lend_write = write_fd;
  lend_inherited = true;
  return true;
}

// Opens the FIFO at `path` without making, truncating or following anything,
// and only when it is a FIFO before and after the open.
bool join_fifo(const char* path, std::string* reason) {
  struct stat before;
  if (*path == '\0' || lstat(path, &before) != 0) {
    *reason = std::string(path) + ": " + std::strerror(*path == '\0' ? ENOENT : errno);
    return false;
  }
  if (!S_ISFIFO(before.st_mode)) {
    *reason = std::string(path) + " is not a FIFO";
    return false;
  }
  int fd = open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
  if (fd < 0) {
    *reason = std::string(path) + ": " + std::strerror(errno);
    return false;
  }
  struct stat after;
  if (fstat(fd, &after) != 0 || !S_ISFIFO(after.st_mode) || !same_file(before, after)) {
    close(fd);
    *reason = std::string(path) + " is not a FIFO";
    return false;
  }
  // Children of ours may start in another directory.
  std::string absolute = path;
  std::string directory;
  if (absolute[0] != '/' && read_working_directory(&directory)) {
    if (directory.empty() || directory.back() != '/') directory += '/';
    absolute = directory + absolute;
  }
  fifo_fd = fd;
  fifo_path = absolute;
  auth_text = "fifo:" + absolute;
  return true;
}

// Both ends open blocking on the FIFO, for lines that get R,W.
bool open_lend_descriptors() {
  struct stat pool;
  if (fifo_path.empty() || fstat(fifo_fd, &pool) != 0) return false;
  int opened[2] = {-1, -1};
  const int modes[2] = {O_RDONLY, O_WRONLY};
  for (int i = 0; i < 2; ++i) {
    // Non-blocking to open (the write end would otherwise wait for a reader
    // on some systems), blocking once open.
    opened[i] = open(fifo_path.c_str(), modes[i] | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
    struct stat info;
    if (opened[i] < 0 || fstat(opened[i], &info) != 0 || !same_file(info, pool) ||
        fcntl(opened[i], F_SETFL, modes[i]) != 0) {
      for (int fd : opened) {
        if (fd >= 0) close(fd);
      }
      return false;
    }
  }
  lend_read = opened[0];
  lend_write = opened[1];
  return true;
}

}  // namespace

void sem_note_inherited() {
  constexpr char option[] = "--jobserver-auth=";
  for (const char* variable : {"MAKEFLAGS", "QORMAKEFLAGS"}) {
    const char* text = std::getenv(variable);
    while (text != nullptr && (text = std::strstr(text, option)) != nullptr) {
      text += sizeof option - 1;
      size_t length = std::strcspn(text, " \t");
      int read_fd;
      int write_fd;
      if (!parse_descriptor_pair(std::string(text, length).c_str(), &read_fd, &write_fd)) continue;
      for (int fd : {read_fd, write_fd}) {
        struct stat info;
        if (fd <= 2 || fstat(fd, &info) != 0) continue;
        inherited.push_back({fd, info.st_dev, info.st_ino});
        // Whether this run joins by them or by name, only its recursive
        // lines pass them on.
        fcntl(fd, F_SETFD, FD_CLOEXEC);
      }
    }
  }
}

bool sem_join_handed(const char* text, std::string* reason, bool* hint_recursive) {
  *hint_recursive = false;
  sem_close();
  created_here = false;
  constexpr char fifo_prefix[] = "fifo:";
  if (std::strncmp(text, fifo_prefix, sizeof fifo_prefix - 1) == 0)
    return join_fifo(text + sizeof fifo_prefix - 1, reason);
  return join_descriptors(text, reason, hint_recursive);
}

const char* sem_auth_text() { return auth_text.c_str(); }

bool sem_lend_descriptors(int* read_fd, int* write_fd) {
  if (fifo_fd < 0) return false;
  if (lend_read < 0 && !open_lend_descriptors()) return false;
  if (fcntl(lend_read, F_SETFD, 0) != 0 || fcntl(lend_write, F_SETFD, 0) != 0) {
    sem_end_loan();
    return false;
  }
  *read_fd = lend_read;
  *write_fd = lend_write;
  return true;
}

void sem_end_loan() {
  if (lend_read >= 0) fcntl(lend_read, F_SETFD, FD_CLOEXEC);
  if (lend_write >= 0) fcntl(lend_write, F_SETFD, FD_CLOEXEC);
}

void sem_keep_for_reexec() {
  if (!lend_inherited) return;
  fcntl(lend_read, F_SETFD, 0);
  fcntl(lend_write, F_SETFD, 0);
}

}  // namespace platform
