// Bulk regions on POSIX: anonymous mappings aligned to the large-page size
// and marked for transparent huge pages, so a graph of 100,000 files costs a
// few dozen page faults instead of thousands.
#include "platform/bulk_memory.h"

#include <sys/mman.h>

#include <cstdint>

namespace platform {

namespace {

// Mappings come in whole granules, so that the trimmed ends are page-aligned.
size_t whole_granules(size_t size) { return (size + bulk_granule - 1) & ~(bulk_granule - 1); }

}  // namespace

void* allocate_bulk(size_t size) {
  size = whole_granules(size);
  // Over-map by one granule and trim both ends to an aligned region.
  size_t mapped = size + bulk_granule;
  void* raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  uintptr_t start = reinterpret_cast<uintptr_t>(raw);
  uintptr_t aligned = (start + bulk_granule - 1) & ~(uintptr_t{bulk_granule} - 1);
  if (aligned > start) munmap(raw, aligned - start);
  uintptr_t end = aligned + size;
  uintptr_t mapped_end = start + mapped;
  if (mapped_end > end) munmap(reinterpret_cast<void*>(end), mapped_end - end);
#ifdef MADV_HUGEPAGE
  // Advice only: without large pages the region works the same.
  madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
#endif
  return reinterpret_cast<void*>(aligned);
}

void release_bulk(void* region, size_t size) { munmap(region, whole_granules(size)); }

}  // namespace platform
