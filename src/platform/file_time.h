// File modification times and touching: the status and write calls behind
// the update walk's time comparisons and the -t option.
#pragma once

#include <cstdint>

namespace platform {

// 0 with *seconds set to the modification time of `path` (symbolic links
// followed; interrupted calls retried); -1 with errno set when it has none.
int file_mtime_seconds(const char* path, int64_t* seconds);
// Whether `error` (an errno value) only says the path does not exist:
// no such file, or a directory part that is not a directory.
bool is_absent_error(int error);
// Gives `path` a new modification time by reading its first byte and
// writing it back (creating the file, mode 0666, when missing; an empty file
// stays empty).  0 on success; else -1 with errno set and *failed_step the
// failing call ("open", "fstat", "read", "lseek" or "write").
int touch_file(const char* path, const char** failed_step);

}  // namespace platform
