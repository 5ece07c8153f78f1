// Descriptor properties on POSIX: identity by device and inode, inheritance
// by the close-on-exec flag; streams carry no text translation.
#include "platform/descriptor.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>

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

// Probes the descriptors one by one: the first ones are open, the rest of a
// low limit mostly free, so the count stops soon after `enough`.
unsigned descriptor_room(unsigned enough) {
  struct rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return enough;
  unsigned room = 0;
  for (rlim_t fd = 0; fd < limit.rlim_cur && room < enough; ++fd) {
    if (fcntl(static_cast<int>(fd), F_GETFD) == -1 && errno == EBADF) ++room;
  }
  return room;
}

int set_binary_mode(FILE*) { return 0; }

void restore_mode(FILE*, int) {}

}  // namespace platform
