// Memory for records that live for the whole run and are never freed one by
// one (file entries, prerequisite records, string-cache blocks).
#pragma once

#include <cstddef>

namespace core {

// `size` zero-filled bytes aligned for any record; never freed.  Running out
// of memory ends the program like the allocation helpers.
void* arena_alloc(size_t size);

}  // namespace core
