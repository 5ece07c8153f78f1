// File stamps on POSIX: stat(2), which is async-signal-safe.
#include "platform/file_stamp.h"

#include <sys/stat.h>

#include <cerrno>

namespace platform {

file_stamp read_file_stamp(const char* path) {
  int saved = errno;
  struct stat status;
  int rc;
  do {
    rc = stat(path, &status);
  } while (rc == -1 && errno == EINTR);
  // Restored on failure too, so code interrupted by a signal handler that calls this still finds
  // its own errno.
  errno = saved;
  file_stamp stamp;
  // A missing file and a directory both give the default stamp.
  if (rc != 0 || !S_ISREG(status.st_mode)) return stamp;
  stamp.regular = true;
  stamp.seconds = static_cast<int64_t>(status.st_mtim.tv_sec);
  stamp.nanoseconds = static_cast<long>(status.st_mtim.tv_nsec);
  return stamp;
}

}  // namespace platform
