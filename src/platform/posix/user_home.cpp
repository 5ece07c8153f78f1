// Home directories on POSIX: the password database.
#include "platform/user_home.h"

#include <pwd.h>

#include <string>

#include "platform/confinement.h"

namespace platform {

bool user_home_directory(const char* user, size_t length, std::string* home) {
  if (!may_use_user_database()) return false;
  // getpwnam needs a terminated string, which the first length bytes of user need not be.
  const std::string name(user, length);
  // The entry is static storage that later lookups may overwrite, hence the copy.
  const passwd* entry = getpwnam(name.c_str());
  if (entry == nullptr || entry->pw_dir == nullptr) return false;
  *home = entry->pw_dir;
  return true;
}

}  // namespace platform
