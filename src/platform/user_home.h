// Home directories from the system's user database (for ~user names).
#pragma once

#include <cstddef>

namespace platform {

// Heap copy (std::free) of the home directory of the user whose name is the
// first `length` bytes of `user`; null when the user is unknown or the system
// has no user database.
char* user_home_directory(const char* user, size_t length);

}  // namespace platform
