// Descriptor properties on POSIX: identity by device and inode, inheritance
// by the close-on-exec flag; streams carry no text translation.
#include "platform/descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

bool same_file(int first_fd, int second_fd) {
  struct stat first;
  struct stat second;
  if (fstat(first_fd, &first) != 0 || fstat(second_fd, &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

void make_not_inheritable(int fd) {
  int flags = fcntl(fd, F_GETFD);
  if (flags != -1) fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
}

int set_binary_mode(FILE*) { return 0; }

void restore_mode(FILE*, int) {}

}  // namespace platform
