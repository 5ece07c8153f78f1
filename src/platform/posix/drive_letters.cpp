// POSIX names have no drive letters: every colon is a colon.
#include "platform/drive_letters.h"

namespace platform {

bool has_drive_letters() { return false; }

}  // namespace platform
