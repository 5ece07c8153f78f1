// The process's working directory.
#pragma once

#include <string>

namespace platform {

// Stores the working directory with '/' as separator; false with errno set
// when it cannot be read (then *out is left empty).
bool read_working_directory(std::string* out);
// Changes the working directory; 0 on success, else -1 with errno set.
int change_directory(const char* path);

}  // namespace platform
