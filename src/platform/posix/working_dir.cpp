// The working directory on POSIX.  '\' is an ordinary character in names
// here, so the text is kept as the system gives it.
#include "platform/working_dir.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

namespace platform {

namespace {

// The run changes its directory only through change_directory (-C, at
// start-up), so the text is read once per change: directory listings are
// keyed by absolute names and would otherwise ask for it at every listing.
std::string known_directory;
bool directory_known = false;

}  // namespace

bool read_working_directory(std::string* out) {
  if (directory_known) {
    *out = known_directory;
    return true;
  }
  out->clear();
  std::vector<char> buffer(256);
  for (;;) {
    if (getcwd(buffer.data(), buffer.size()) != nullptr) {
      out->assign(buffer.data());
      known_directory = *out;
      directory_known = true;
      return true;
    }
    if (errno != ERANGE) return false;
    buffer.resize(buffer.size() * 2);
  }
}

int change_directory(const char* path) {
  directory_known = false;
  return chdir(path);
}

}  // namespace platform
