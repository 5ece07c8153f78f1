// A file that several processes add to at the same time, each addition in
// one piece: no process's text ever lands inside another's.
#pragma once

#include <string_view>

namespace platform {

// Opens `path` for appending, creating it when absent and emptying it first
// when `start_afresh`; a descriptor for append_text, or -1 with errno set.
int open_append_file(const char* path, bool start_afresh);
// Adds `text` at the end of the file as one write, whatever other processes
// append meanwhile; false with errno set.
bool append_text(int fd, std::string_view text);

}  // namespace platform
