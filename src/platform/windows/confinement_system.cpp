// Confinement on Windows: this layer does not check it yet (the fuzz build is
// POSIX only), so confining is refused and there are no descriptors to track.
#include "platform/confinement.h"

namespace platform {

bool confinement_supported() { return false; }

void mark_open_descriptors() {}

void close_descriptors_since_mark() {}

}  // namespace platform
