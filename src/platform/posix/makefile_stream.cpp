// Makefiles on POSIX: open, one fstat and plain reads into the line reader's
// own buffer.  No stdio stream: fdopen asks for the descriptor's flags and
// the stream's buffer takes the file's status again, two system calls per
// makefile that builds of thousands of included makefiles pay thousands of
// times.
#include "platform/makefile_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/confinement.h"

namespace platform {

struct makefile_stream {
  int fd = -1;
  int64_t size = -1;  // from the status; -1 for no regular file
  int64_t read_so_far = 0;
  bool ended = false;  // the end was seen: no read needed to learn it again
};

// A directory opens fine on POSIX and only fails at the first read; it is
// refused here so that every caller sees one failed open with its reason.
makefile_stream* open_makefile_stream(const char* name, makefile_status* status) {
  if (!may_reach_path(name)) return nullptr;
  int fd;
  do {
    fd = open(name, O_RDONLY | O_CLOEXEC);
  } while (fd == -1 && errno == EINTR);
  if (fd == -1) return nullptr;
  struct stat info;
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
    close(fd);
    errno = error;
    return nullptr;
  }
  status->timed = true;
  status->mtime.seconds = static_cast<int64_t>(info.st_mtim.tv_sec);
  status->mtime.nanoseconds = static_cast<long>(info.st_mtim.tv_nsec);
  status->size = S_ISREG(info.st_mode) ? static_cast<int64_t>(info.st_size) : -1;
  return new makefile_stream{fd, status->size, 0, false};
}

long read_makefile_stream(makefile_stream* stream, char* buffer, size_t size) {
  if (stream->ended || size == 0) return 0;
  ssize_t got;
  do {
    got = read(stream->fd, buffer, size);
  } while (got == -1 && errno == EINTR);
  if (got <= 0) {
    stream->ended = got == 0;
    return got;
  }
  stream->read_so_far += got;
  // A regular file that gave all the bytes its status counted and then fewer
  // than asked is at its end: the read that would return 0 is saved.  A
  // short read before that count (a file system that returns partial
  // blocks) keeps reading.
  if (stream->size >= 0 && stream->read_so_far >= stream->size && static_cast<size_t>(got) < size) {
    stream->ended = true;
  }
  return static_cast<long>(got);
}

void close_makefile_stream(makefile_stream* stream) {
  close(stream->fd);
  delete stream;
}

}  // namespace platform
