// Tilde expansion.  $(HOME) is expanded with the undefined-variable warning
// off: a makefile that never mentions HOME must not be warned about it.
#include "vars/tilde.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/alloc.h"
#include "platform/user_home.h"
#include "run/settings.h"
#include "vars/expand.h"

namespace vars {

namespace {

// The home directory for "~": $(HOME) when not empty, else the environment's.
std::string own_home() {
  const bool saved_warn = run::settings.warn_undefined;
  run::settings.warn_undefined = false;
  // An owned expansion: callers may be in the middle of writing into the
  // shared output buffer (wildcard, name lists).
  char* expanded = vars::expand_alloc("$(HOME)", nullptr);
  std::string home = expanded;
  std::free(expanded);
  run::settings.warn_undefined = saved_warn;
  if (home.empty()) {
    const char* env_home = std::getenv("HOME");
    if (env_home != nullptr) home = env_home;
  }
  return home;
}

}  // namespace

char* expand_tilde(const char* name) {
  const char* rest = name + 1;
  if (*rest == '\0' || *rest == '/') {
    std::string home = own_home();
    if (home.empty()) return nullptr;
    home += rest;
    return core::strdup_or_die(home.c_str());
  }
  const char* slash = std::strchr(rest, '/');
  const size_t user_length = slash != nullptr ? static_cast<size_t>(slash - rest) : std::strlen(rest);
  std::string result;
  if (!platform::user_home_directory(rest, user_length, &result)) return nullptr;
  result += rest + user_length;
  return core::strdup_or_die(result.c_str());
}

}  // namespace vars
