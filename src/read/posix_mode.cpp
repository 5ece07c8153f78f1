#include "read/posix_mode.h"

namespace read {

bool posix_mode = false;

}  // namespace read
