// The working directory on Windows, written with '/' as separator.
#include "platform/working_dir.h"

#include <direct.h>

#include <cstdlib>

namespace platform {

bool read_working_directory(std::string* out) {
  out->clear();
  char* text = _getcwd(nullptr, 0);
  if (text == nullptr) return false;
  out->assign(text);
  std::free(text);
  for (char& c : *out) {
    if (c == '\\') c = '/';
  }
  return true;
}

int change_directory(const char* path) { return _chdir(path); }

}  // namespace platform
