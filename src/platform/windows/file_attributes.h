// File status on Windows from GetFileAttributesExA, with the system's error
// turned into the errno value callers test.  Windows layer only.
#pragma once

#include <windows.h>

#include <cstdint>

namespace platform {

// Fills *data for `path` (a final separator allowed for a directory); false
// with errno set otherwise: ENOENT also for names the system cannot even
// form (a colon or a wildcard inside, or too long), which can name no
// existing file.
bool file_attributes(const char* path, WIN32_FILE_ATTRIBUTE_DATA* data);
// A file time as seconds since 1970 and the nanoseconds within that second.
void split_file_time(FILETIME time, int64_t* seconds, int64_t* nanoseconds);

}  // namespace platform
