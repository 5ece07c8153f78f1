// Windows canonical names: the absolute name of a file that exists.
#include "platform/real_path.h"

#include "platform/paths.h"

namespace platform {

bool existing_real_path(const char*, const char* absolute, std::string* out) {
  if (!path_exists(absolute)) return false;
  out->assign(absolute);
  return true;
}

}  // namespace platform
