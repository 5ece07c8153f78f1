// Large zero-filled regions: run-long records and the slot arrays of big
// hash tables.
#pragma once

#include <cstddef>

namespace platform {

// The granule bulk regions are best requested in (large pages where the
// system offers them).
constexpr size_t bulk_granule = size_t{2} << 20;

// A zero-filled region of `size` bytes, placed so the system may back it with
// large pages (fewer page faults for big graphs); null when the system
// refuses.
void* allocate_bulk(size_t size);
// Gives back a region from allocate_bulk of the same `size`.
void release_bulk(void* region, size_t size);

}  // namespace platform
