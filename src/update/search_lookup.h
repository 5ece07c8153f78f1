// The parts of the modification-time look-up that look elsewhere than the
// file's own name: along the search paths, and inside an archive.
#pragma once

#include "graph/file_table.h"

namespace update {

enum class search_outcome {
  not_found,  // the search paths do not have the file: the time stays absent
  found,      // *file and *time now tell the path found; the look-up goes on
  settled,    // the file took a GPATH path as its name; *time is final and stored
};

// Looks for the absent *file along the search paths: the entry is keyed under
// the path found (renamed to it in a GPATH directory), *file follows it.
search_outcome search_paths_lookup(graph::file_node** file, graph::timestamp* time);
// The time of the member ARCHIVE(MEMBER) *file from the archive's header;
// false when the archive is absent (nothing is stored for the member then).
bool member_lookup(graph::file_node** file, bool search, graph::timestamp* time);

}  // namespace update
