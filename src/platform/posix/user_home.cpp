// Home directories on POSIX: the password database.
#include "platform/user_home.h"

#include <pwd.h>

#include <string>

#include "core/alloc.h"

namespace platform {

char* user_home_directory(const char* user, size_t length) {
  const std::string name(user, length);
  const passwd* entry = getpwnam(name.c_str());
  if (entry == nullptr || entry->pw_dir == nullptr) return nullptr;
  return core::strdup_or_die(entry->pw_dir);
}

}  // namespace platform
