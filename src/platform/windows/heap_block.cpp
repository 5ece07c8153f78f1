// Heap block sizes from the C runtime's allocator.
#include "platform/heap_block.h"

#include <malloc.h>

namespace platform {

size_t heap_block_size(void* block) { return _msize(block); }

}  // namespace platform
