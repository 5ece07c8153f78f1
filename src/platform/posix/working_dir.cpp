// The working directory on POSIX.  '\' is an ordinary character in names
// here, so the text is kept as the system gives it.
#include "platform/working_dir.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

namespace platform {

bool read_working_directory(std::string* out) {
  out->clear();
  std::vector<char> buffer(256);
  for (;;) {
    if (getcwd(buffer.data(), buffer.size()) != nullptr) {
      out->assign(buffer.data());
      return true;
    }
    if (errno != ERANGE) return false;
    buffer.resize(buffer.size() * 2);
  }
}

int change_directory(const char* path) { return chdir(path); }

}  // namespace platform
