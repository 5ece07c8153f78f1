// The run-wide change count.
#include "run/fs_changes.h"

namespace run {

uint64_t fs_change_count = 1;

}  // namespace run
