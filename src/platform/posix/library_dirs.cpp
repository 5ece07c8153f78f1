// Library directories on POSIX: the classic two, the multiarch pair of the
// triplet this program was built for (Debian keeps most libraries there),
// /usr/local/lib, then the current directory.
#include "platform/library_dirs.h"

namespace platform {

namespace {

#ifdef QORMAKE_MULTIARCH
constexpr const char* dirs[] = {
    "/lib", "/usr/lib", "/lib/" QORMAKE_MULTIARCH, "/usr/lib/" QORMAKE_MULTIARCH, "/usr/local/lib",
    ".",    nullptr};
#else
constexpr const char* dirs[] = {"/lib", "/usr/lib", "/usr/local/lib", ".", nullptr};
#endif

}  // namespace

const char* const* library_dirs() { return dirs; }

}  // namespace platform
