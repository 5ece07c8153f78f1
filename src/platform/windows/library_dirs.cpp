// Library directories on Windows: the documented fixed list.
#include "platform/library_dirs.h"

namespace platform {

namespace {

constexpr const char* dirs[] = {"/lib", "/usr/lib", ".", nullptr};

}  // namespace

const char* const* library_dirs() { return dirs; }

}  // namespace platform
