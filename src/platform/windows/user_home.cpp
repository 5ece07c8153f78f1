// Home directories on Windows: there is no user database to ask, so ~user
// names stay as written.
#include "platform/user_home.h"

namespace platform {

bool user_home_directory(const char*, size_t, std::string*) { return false; }

}  // namespace platform
