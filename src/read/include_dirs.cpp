// Include directories.  A directory that does not exist (or is no directory)
// is dropped without a word: -I options often name optional places.
#include "read/include_dirs.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/alloc.h"
#include "core/string_cache.h"
#include "platform/dir_list.h"
#include "vars/tilde.h"
#include "run/settings.h"
#include "vars/variables.h"

namespace reader {

const char** include_dirs = nullptr;
size_t max_include_dir_length = 0;

namespace {

// Appends `dir` to `kept` when it names an existing directory.
void keep_if_directory(std::vector<const char*>* kept, const char* dir) {
  char* home_dir = dir[0] == '~' ? vars::expand_tilde(dir) : nullptr;
  std::string name = home_dir != nullptr ? home_dir : dir;
  std::free(home_dir);
  platform::file_status status;
  if (platform::stat_path(name.c_str(), &status) != 0 || !status.is_directory) return;
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  kept->push_back(core::intern_string(name.c_str()));
}

}  // namespace

void setup_include_dirs(const run::text_list* dirs) {
  static const char* const builtin_dirs[] = {".", "/usr/qor/include", "/usr/local/include", "/usr/include"};
  std::vector<const char*> kept;
  for (unsigned i = 0; dirs != nullptr && i < dirs->count; ++i) keep_if_directory(&kept, dirs->items[i]);
  for (const char* dir : builtin_dirs) keep_if_directory(&kept, dir);

  include_dirs = static_cast<const char**>(core::alloc_or_die((kept.size() + 1) * sizeof(const char*)));
  max_include_dir_length = 0;
  for (size_t i = 0; i < kept.size(); ++i) {
    include_dirs[i] = kept[i];
    max_include_dir_length = std::max(max_include_dir_length, std::strlen(kept[i]));
    vars::assign_var(nullptr, ".INCLUDE_DIRS", kept[i], vars::origin_default, vars::flavor_append, false);
  }
  include_dirs[kept.size()] = nullptr;
}

}  // namespace reader
