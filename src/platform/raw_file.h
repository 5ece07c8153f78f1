// Files read and rewritten in place as raw bytes at given offsets (no
// newline or end-of-file translation), as archives are.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Opens an existing file, for reading or (with `update`) for reading and
// writing; never creates it.  The descriptor, or -1 with errno set.
int raw_open(const char* path, bool update);
// Reads up to `size` bytes at `offset`, retrying interrupted and partial
// reads; the count read (less than `size` only at the end of the file), or
// -1 with errno set.
int64_t raw_read_at(int fd, void* buffer, size_t size, int64_t offset);
// Writes `size` bytes at `offset`, retrying interrupted and partial writes;
// the count written (less than `size` when the system stopped accepting
// bytes), or -1 with errno set.
int64_t raw_write_at(int fd, const void* buffer, size_t size, int64_t offset);
// 0 with the size and modification time (seconds) of the open file, or -1
// with errno set.
int raw_status(int fd, int64_t* size, int64_t* mtime_seconds);
// Closes the descriptor, keeping errno as it was.
void raw_close(int fd);

}  // namespace platform
