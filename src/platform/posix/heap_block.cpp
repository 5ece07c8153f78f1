// Heap block sizes from the C library's allocator.
#include "platform/heap_block.h"

#include <malloc.h>

namespace platform {

size_t heap_block_size(void* block) { return malloc_usable_size(block); }

}  // namespace platform
