// Bulk regions on Windows: committed, zero-filled virtual memory.
#include "platform/bulk_memory.h"

#include <windows.h>

namespace platform {

void* allocate_bulk(size_t size) {
  return VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

void release_bulk(void* region, size_t) { VirtualFree(region, 0, MEM_RELEASE); }

}  // namespace platform
