// The run-long arena: records are carved in order from large regions, which
// keeps the records made together close together and costs one allocation
// per region instead of one per record.
#include "core/arena.h"

#include <cstddef>
#include <cstdlib>

#include "core/alloc.h"
#include "platform/bulk_memory.h"

namespace core {

namespace {

constexpr size_t alignment = alignof(std::max_align_t);
constexpr size_t region_size = platform::bulk_granule;
// The first region is smaller and comes from the C heap, page by page as it
// is touched: a run over a small makefile uses a few dozen kilobytes, and a
// first large page would cost it the zeroing of the whole granule, more time
// than the rest of its start-up.  Big graphs get large pages from the second
// region on.
constexpr size_t first_region_size = size_t{256} << 10;

// Each region starts with its link in the list of regions, so that a test
// harness can give them all back; the run itself never walks the list.
struct region_header {
  region_header* next;
  size_t size;  // as requested from the system, header included
  bool bulk;    // from allocate_bulk, else from the C heap
};
constexpr size_t header_size = (sizeof(region_header) + alignment - 1) & ~(alignment - 1);

region_header* regions = nullptr;
char* cursor = nullptr;
size_t left = 0;

// A region of `size` bytes, header included; returns the space after the
// header.  `bulk`: from the large-page regions where the system offers them.
char* new_region(size_t size, bool bulk) {
  void* memory = bulk ? platform::allocate_bulk(size) : nullptr;
  bulk = memory != nullptr;
  if (!bulk) memory = zalloc_or_die(size);
  region_header* region = static_cast<region_header*>(memory);
  region->next = regions;
  region->size = size;
  region->bulk = bulk;
  regions = region;
  return static_cast<char*>(memory) + header_size;
}

}  // namespace

void* arena_alloc(size_t size) {
  size = (size + alignment - 1) & ~(alignment - 1);
  // A request of more than a quarter region gets a region of its own, so the
  // space left in the current one is not thrown away.
  if (size > region_size / 4) return new_region(header_size + size, true);
  if (size > left) {
    size_t next_size = regions == nullptr ? first_region_size : region_size;
    if (size > next_size - header_size) next_size = region_size;
    cursor = new_region(next_size, next_size == region_size);
    left = next_size - header_size;
  }
  void* record = cursor;
  cursor += size;
  left -= size;
  return record;
}

void release_arena_for_tests() {
  while (regions != nullptr) {
    region_header* region = regions;
    regions = region->next;
    if (region->bulk) {
      platform::release_bulk(region, region->size);
    } else {
      std::free(region);
    }
  }
  cursor = nullptr;
  left = 0;
}

}  // namespace core
