// File modification times and touching: the status and time-setting calls
// behind the update walk's time comparisons and the -t option.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// 0 with *seconds set to the modification time of `path` (symbolic links
// followed; interrupted calls retried); -1 with errno set when it has none.
int file_mtime_seconds(const char* path, int64_t* seconds);
// Whether `error` (an errno value) only says the path does not exist:
// no such file, or a directory part that is not a directory.
bool is_absent_error(int error);
// Gives `path` the current time as its modification time without touching
// its contents (creating it empty, mode 0666 before the umask, when
// missing).  0 on success; else -1 with errno set and *failed_step the
// failing step ("open", "fstat" or the call that sets the time).
int touch_file(const char* path, const char** failed_step);

// Whether this system has symbolic links (-L means something only then).
bool symbolic_links_supported();
// When `path` itself is a symbolic link: true, with *seconds the link's own
// modification time and *target the text it points to.  False for anything
// else (not a link, no status, unreadable link).
bool read_symbolic_link(const char* path, int64_t* seconds, std::string* target);

}  // namespace platform
