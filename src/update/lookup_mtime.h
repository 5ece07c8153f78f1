// Modification times of files.
#pragma once

#include "graph/file_table.h"

namespace update {

// The file's time, stored in known_mtime; `search` allows directory search.
graph::timestamp lookup_mtime(graph::file_node* file, bool search);
// The time of `path`; ts_absent when it has no status (a failure other than
// "does not exist" is reported first).
graph::timestamp path_mtime(const char* path);

}  // namespace update
