// Directory cache.  Until the cached listings exist, existence is asked of
// the system directly, wildcard expansion lists directories itself, and the
// data-base print has no directory section.
#include "graph/dir_cache.h"

#include "core/glob.h"
#include "platform/dir_list.h"

namespace graph {

void init_dir_tables() {}

bool file_present(const char* path) {
  platform::file_status status;
  return platform::stat_path(path, &status) == 0;
}

void setup_glob_hooks(core::glob_state* state) { state->hooks = core::default_glob_hooks(); }

// TODO: the directory-cache work prints the cached directories here.
void print_dir_table() {}

}  // namespace graph
