// The search paths of vpath, VPATH and GPATH.
#pragma once

namespace reader {

// Builds the VPATH and GPATH lists; once, after all makefiles are read.
void build_search_paths();
// The search-path section of the data-base print.
void dump_search_paths();

}  // namespace reader
