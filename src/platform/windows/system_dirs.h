// The directories the system names for this process: where temporary files
// go, and the current directory, in the system's own form (backslashes).
// Windows layer only.
#pragma once

#include <string>

namespace platform {

// The temporary directory as the system gives it (with its final
// backslash), or "" when it cannot be had.
std::string system_temp_directory();
// The current directory, or "" when it cannot be had.
std::string system_current_directory();

}  // namespace platform
