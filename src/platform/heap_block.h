// The real size of a heap block, so that a text grown by appends can use the
// room its allocation already has.
#pragma once

#include <cstddef>

namespace platform {

// Usable bytes of `block`, which came from malloc or realloc (at least the
// size asked for).
size_t heap_block_size(void* block);

}  // namespace platform
