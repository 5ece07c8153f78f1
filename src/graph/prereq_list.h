// Copying linked lists of prerequisite links.  Elements are allocated with
// new; a name that is not interned belongs to its element.
#pragma once

#include "graph/file_table.h"

namespace graph {

// A new list with the same elements in the same order, owned by the caller;
// an element owning its (non-interned) name gets its own copy (strdup_or_die).
prereq* copy_prereq_list(const prereq* list);

}  // namespace graph
