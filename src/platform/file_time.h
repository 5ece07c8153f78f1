// File modification times and touching: the status and time-setting calls
// behind the update walk's time comparisons and the -t option.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// A file time as the system keeps it: seconds since the epoch and the
// nanoseconds within that second (0 where the system keeps whole seconds;
// Windows' 100-ns ticks become multiples of 100).
struct file_time {
  int64_t seconds = 0;
  long nanoseconds = 0;
};

// 0 with *time set to the modification time of `path` (symbolic links
// followed; interrupted calls retried); -1 with errno set when it has none.
int file_mtime(const char* path, file_time* time);
// Whether `error` (an errno value) only says the path does not exist:
// no such file, or a directory part that is not a directory.
bool is_absent_error(int error);
// Gives `path` the current time, at the system's full resolution, as its
// modification time without touching its contents (creating it empty, mode 0666 before the umask, when
// missing).  0 on success; else -1 with errno set and *failed_step the
// failing step ("open", "fstat" or the call that sets the time).
int touch_file(const char* path, const char** failed_step);

// Whether this system has symbolic links (-L means something only then).
bool symbolic_links_supported();
// When `path` itself is a symbolic link: true, with *time the link's own
// modification time and *target the text it points to.  False for anything
// else (not a link, no status, unreadable link).
bool read_symbolic_link(const char* path, file_time* time, std::string* target);

}  // namespace platform
