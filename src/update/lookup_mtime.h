// Modification times of files.
#pragma once

#include "graph/file_table.h"
#include "platform/file_time.h"

namespace update {

// The file's time, stored in known_mtime; `search` allows directory search.
graph::timestamp lookup_mtime(graph::file_node* file, bool search);
// The same from a status of the file (by its name) taken a moment ago and
// still valid, `taken` its modification time: no status call for the file
// itself, and no directory search.
graph::timestamp lookup_taken_mtime(graph::file_node* file, const platform::file_time& taken);
// The time of `path`; ts_absent when it has no status (a failure other than
// "does not exist" is reported first).
graph::timestamp path_mtime(const char* path);

}  // namespace update
