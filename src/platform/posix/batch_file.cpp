// Batch files on POSIX: there is no command interpreter to run them (every
// shell here is Unix-style), so asking for one is a fault of the caller.
#include "platform/batch_file.h"

namespace platform {

FILE* new_temp_batch_file(const char*, std::string* path, std::string* error) {
  path->clear();
  *error = "batch files for the command interpreter are not supported on this system";
  return nullptr;
}

}  // namespace platform
