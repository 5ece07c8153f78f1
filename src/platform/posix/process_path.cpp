// PATH on POSIX: lists are already colon-separated, so only the setting of
// the process variable does any work.
#include "platform/process_path.h"

#include <cstdlib>

namespace platform {

void path_list_to_windows(char*, char) {}

void set_process_path(const char* value) { setenv("PATH", value, 1); }

}  // namespace platform
