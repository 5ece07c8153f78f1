// The system directories searched for -lNAME prerequisites.
#pragma once

namespace platform {

// The directories in search order, ending with a null entry; the last real
// entry is ".".
const char* const* library_dirs();

}  // namespace platform
