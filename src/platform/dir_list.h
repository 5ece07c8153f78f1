// Directory listings and file status: the system calls behind wildcard
// expansion, the directory cache and the makefile search.
#pragma once

#include <cstdio>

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
// Opens a makefile for reading as text, not inherited by children; null with
// errno set when it cannot be opened (EISDIR for a directory).
FILE* open_makefile_stream(const char* name);

}  // namespace platform
