// The parts of the modification-time look-up that look elsewhere than the
// file's own name: along the search paths, and inside an archive.
#pragma once

#include "graph/file_table.h"
#include "graph/timestamp.h"

namespace update {

enum class search_outcome {
  not_found,  // the search paths do not have the file: the time stays absent
  found,      // *file and *time now tell the path found; the look-up goes on
  settled,    // the file took a GPATH path as its name; *time is final and stored
};

// Looks for the absent *file along the search paths: the entry is keyed under
// the path found (renamed to it in a GPATH directory), *file follows it.
search_outcome search_paths_lookup(graph::file_node** file, graph::timestamp* time);
// A library file found for -lNAME, with its rank: the search-path entry and
// the directory within it (lower is better); the fixed library directories
// rank after every search path.
struct library_match {
  const char* path = nullptr;  // interned; null while nothing was found
  unsigned entry = 0;
  unsigned dir = 0;
  graph::timestamp time = graph::ts_unknown;
};
// Looks for one library candidate (e.g. libfoo.a) along the search paths and
// makes it *best when nothing was found yet or it ranks better; true then.
bool library_in_search_paths(const char* candidate, library_match* best);

// The time of the member ARCHIVE(MEMBER) *file from the archive's header;
// false when the archive is absent (nothing is stored for the member then).
bool member_lookup(graph::file_node** file, bool search, graph::timestamp* time);

}  // namespace update
