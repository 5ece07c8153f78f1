// Directory listings and file status on POSIX: opendir/readdir and stat.
#include "platform/dir_list.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/confinement.h"

namespace platform {

struct dir_stream {
  DIR* dir = nullptr;
};

// Null means refused or failed. A returned stream owns its DIR and must go to close_dir_stream,
// which releases both.
dir_stream* open_dir_stream(const char* name) {
  if (!may_reach_path(name)) return nullptr;
  DIR* dir;
  do {
    dir = opendir(name);
  } while (dir == nullptr && errno == EINTR);
  if (dir == nullptr) return nullptr;
  return new dir_stream{dir};
}

const char* read_dir_stream(dir_stream* stream) {
  // readdir returns null both at the end and on an error, and leaves errno alone at the end: a
  // null result with errno still 0 means the listing is complete.
  errno = 0;
  const dirent* entry = readdir(stream->dir);
  // The name lies in the stream's own entry: the next read may overwrite it and closing ends its
  // life.
  return entry != nullptr ? entry->d_name : nullptr;
}

void close_dir_stream(dir_stream* stream) {
  closedir(stream->dir);
  delete stream;
}

namespace {

// Without follow_links a link to a directory gives is_directory false, since lstat describes the
// link itself.
int take_status(const char* path, file_status* status, bool follow_links) {
  if (!may_reach_path(path)) return -1;
  struct stat info;
  int rc;
  do {
    rc = follow_links ? stat(path, &info) : lstat(path, &info);
  } while (rc == -1 && errno == EINTR);
  if (rc == 0) status->is_directory = S_ISDIR(info.st_mode);
  return rc;
}

}  // namespace

int dir_identity_of(const char* path, dir_identity* identity) {
  struct stat info;
  int rc;
  do {
    rc = stat(path, &info);
  } while (rc == -1 && errno == EINTR);
  // On failure identity keeps its old contents; only a return of 0 fills it.
  if (rc != 0) return rc;
  identity->device = static_cast<uint64_t>(info.st_dev);
  identity->inode = static_cast<uint64_t>(info.st_ino);
  identity->mtime_seconds = static_cast<int64_t>(info.st_mtim.tv_sec);
  identity->mtime_nanoseconds = static_cast<int64_t>(info.st_mtim.tv_nsec);
  return 0;
}

int file_system_kind(const char*) { return fs_other; }

int stat_path(const char* path, file_status* status) { return take_status(path, status, true); }

int lstat_path(const char* path, file_status* status) { return take_status(path, status, false); }

}  // namespace platform
