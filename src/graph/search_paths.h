// The search paths of vpath, VPATH and GPATH: where a file that is not found
// under its own name is looked for.
#pragma once

#include <cstddef>
#include <vector>

#include "graph/timestamp.h"

namespace graph {

// One pattern with its directories.
struct search_path {
  search_path* next = nullptr;
  const char* pattern = nullptr;     // interned, escaping backslashes of % removed
  const char* percent_at = nullptr;  // the unescaped % in `pattern`, or null
  std::vector<const char*> dirs;     // the directory cache's names, in the order written
  size_t longest_dir = 0;
};

// The vpath directive: a pattern and a directory list (both modified in
// place).  No list removes the pattern's search paths (no pattern: all).
void set_search_path(char* pattern, char* dirs);
// Puts the vpath list in the order written and builds the VPATH and GPATH
// lists; once, after all makefiles are read.
void build_search_paths();
// True when a vpath directive or VPATH gave any directory to search.
bool search_paths_defined();
// The path under which `name` was found along the search paths, interned, or
// null.  `time` receives what the search learned (ts_unknown when it took no
// status); `entry` and `dir` (both or neither) the position of the search path
// (VPATH counts after every vpath) and of the directory within it.
const char* find_in_search_paths(const char* name, graph::timestamp* time, unsigned* entry, unsigned* dir);
// The search along one search path's directories.
const char* search_one_path(const search_path* path, const char* name, graph::timestamp* time, unsigned* dir);
// Whether the first `length` bytes of `text` are exactly one GPATH directory.
bool in_gpath(const char* text, size_t length);
// The search-path section of the data-base print.
void dump_search_paths();
// Forgets every search path (tests start fresh).
void reset_search_paths_for_tests();

}  // namespace graph
