// Memory for records that live for the whole run and are never freed one by
// one (file entries, prerequisite records, string-cache blocks).
#pragma once

#include <cstddef>

namespace core {

// `size` zero-filled bytes aligned for any record; never freed.  Running out
// of memory ends the program like the allocation helpers.
void* arena_alloc(size_t size);

// Gives every region of the arena back at once, for a harness that runs many
// inputs in one process (the fuzz targets between inputs).  Every record
// handed out so far dangles: the caller first drops whatever holds one (the
// file table, the prerequisite pool, the string cache).
void release_arena_for_tests();

}  // namespace core
