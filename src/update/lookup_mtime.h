// Modification times of files.
#pragma once

#include "graph/file_table.h"

namespace update {

// The file's time, stored in known_mtime; `search` allows directory search.
graph::timestamp lookup_mtime(graph::file_node* file, bool search);

}  // namespace update
