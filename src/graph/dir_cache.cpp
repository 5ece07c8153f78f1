// Directory cache.  The directory-cache work fills in the cached listings;
// until then existence is asked of the system directly and nothing is printed.
#include "graph/dir_cache.h"

#include "platform/paths.h"

namespace graph {

void init_dir_tables() {}

bool file_present(const char* path) { return platform::path_exists(path); }

// TODO: the directory-cache work prints the cached directories here.
void print_dir_table() {}

}  // namespace graph
