// Home directories from the system's user database (for ~user names).
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Stores in *home the home directory of the user whose name is the first
// `length` bytes of `user`; false when the user is unknown or the system has
// no user database.
bool user_home_directory(const char* user, size_t length, std::string* home);

}  // namespace platform
