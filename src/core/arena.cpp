// The run-long arena: records are carved in order from large regions, which
// keeps the records made together close together and costs one allocation
// per region instead of one per record.
#include "core/arena.h"

#include <cstddef>

#include "core/alloc.h"
#include "platform/bulk_memory.h"

namespace core {

namespace {

constexpr size_t alignment = alignof(std::max_align_t);
constexpr size_t region_size = platform::bulk_granule;

char* cursor = nullptr;
size_t left = 0;

void* new_region(size_t size) {
  void* region = platform::allocate_bulk(size);
  return region != nullptr ? region : zalloc_or_die(size);
}

}  // namespace

void* arena_alloc(size_t size) {
  size = (size + alignment - 1) & ~(alignment - 1);
  // A request of more than a quarter region gets a region of its own, so the
  // space left in the current one is not thrown away.
  if (size > region_size / 4) return new_region(size);
  if (size > left) {
    cursor = static_cast<char*>(new_region(region_size));
    left = region_size;
  }
  void* record = cursor;
  cursor += size;
  left -= size;
  return record;
}

}  // namespace core
