// Windows names may start with a drive letter ("C:/dir", "C:\dir").
#include "platform/drive_letters.h"

namespace platform {

bool has_drive_letters() { return true; }

}  // namespace platform
