// Temporary files the program makes (collected output, the standard-input
// makefile copy) and the descriptor operations done on them.
#pragma once

#include <cstddef>
#include <cstdio>

namespace platform {

// Descriptor of a new anonymous read/write temporary file, not inherited by
// children and already gone from its directory; -1 with errno on failure.
int open_anonymous_temp();
// Replaces the trailing "XXXXXX" of `name` in place by a unique suffix and
// creates that file exclusively (mode 0600, not inherited); returns it open
// for writing, or null with errno.
FILE* create_unique_file(char* name);
// Offset of the end of the file, leaving the descriptor there; -1 on failure.
long long seek_to_end(int fd);
// Moves the descriptor to the start of the file; false on failure.
bool seek_to_start(int fd);
// Writes all `length` bytes; false when a write fails or writes nothing.
bool write_all(int fd, const char* data, size_t length);
// Reads up to `capacity` bytes; the count, 0 at end of file, -1 on failure.
long read_some(int fd, char* buffer, size_t capacity);
// Cuts the file to length 0 (the position is left as it is).
void truncate_to_empty(int fd);
void close_fd(int fd);

}  // namespace platform
