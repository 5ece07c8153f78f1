// POSIX canonical names: symbolic links are resolved, so the name is the
// file's own rather than one of the ways to reach it.
#include "platform/real_path.h"

#include <cstdlib>

#include "platform/confinement.h"

namespace platform {

bool existing_real_path(const char* name, const char*, std::string* out) {
  if (!may_reach_path(name)) return false;
  // With no buffer, realpath allocates one as long as the name needs.
  char* resolved = realpath(name, nullptr);
  if (!resolved) return false;
  out->assign(resolved);
  std::free(resolved);
  return true;
}

}  // namespace platform
