// Appending on POSIX: O_APPEND puts each write at the end in one step, and a
// write to a regular file is not split by other writers.
#include "platform/append_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/confinement.h"

namespace platform {

int open_append_file(const char* path, bool start_afresh) {
  if (!may_reach_path(path)) return -1;
  int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (start_afresh ? O_TRUNC : 0);
  int fd;
  do {
    fd = open(path, flags, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool append_text(int fd, std::string_view text) {
  // A short write (a full disk) leaves the rest unwritten rather than
  // appended later, where another process's text may already stand.
  for (;;) {
    ssize_t put = write(fd, text.data(), text.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return false;
    if (static_cast<size_t>(put) == text.size()) return true;
    errno = ENOSPC;
    return false;
  }
}

}  // namespace platform
