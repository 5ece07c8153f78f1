// Directory listings and file status: the system calls behind wildcard
// expansion, the directory cache and the makefile search.
#pragma once

#include <cstdint>

namespace platform {

struct dir_stream;

// What the callers need of a file's status.
struct file_status {
  bool is_directory = false;
};

// Opens the listing of the directory `name`; null with errno set when it
// cannot be opened (missing, not a directory, no permission).
dir_stream* open_dir_stream(const char* name);
// Name of the next entry ("." and ".." included), valid until the next call;
// null at the end, with errno 0 when the listing ended and set when it failed.
const char* read_dir_stream(dir_stream* stream);
// Closes the stream and releases it.
void close_dir_stream(dir_stream* stream);
// 0 with *status filled when `path` exists (symbolic links followed), else -1
// with errno set; interrupted calls are retried.
int stat_path(const char* path, file_status* status);
// The same without following a final symbolic link.
int lstat_path(const char* path, file_status* status);
// What the directory cache keeps of a directory's status: its identity and
// its modification time at the finest resolution the system offers.
struct dir_identity {
  uint64_t device = 0;
  uint64_t inode = 0;  // 0 where the system has no file numbers
  int64_t mtime_seconds = 0;
  int64_t mtime_nanoseconds = 0;
};
// 0 with *identity filled when `path` exists (links followed), else -1 with
// errno set; interrupted calls are retried.
int dir_identity_of(const char* path, dir_identity* identity);

// Kinds of file system, as far as listings care: FAT directories keep no
// modification times, so their listings are re-read at every miss.
enum : int { fs_fat = 1, fs_ntfs = 2, fs_other = 4 };
// The kind of file system that holds the absolute path `path`.
int file_system_kind(const char* path);

}  // namespace platform
