// Search paths.  The search-path work fills these in; until then no makefile
// can name a search path, so there is nothing to build or print.
#include "read/search_paths.h"

namespace reader {

void build_search_paths() {}
// TODO: the search-path work prints the vpath, VPATH and GPATH lists here.
void dump_search_paths() {}

}  // namespace reader
