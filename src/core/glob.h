// Expanding a wildcard pattern into the existing paths it names, through
// replaceable directory hooks (the directory cache installs its own).
#pragma once

#include <string>
#include <vector>

#include "platform/dir_list.h"

namespace core {

// The directory functions glob lists and tests names with.
struct glob_hooks {
  // Opens a listing of `name`; null when it cannot be read.
  void* (*open_dir)(const char* name) = nullptr;
  // Next entry name of the listing (valid until the next call), or null at the end.
  const char* (*read_dir)(void* stream) = nullptr;
  // Releases a listing.
  void (*close_dir)(void* stream) = nullptr;
  // 0 with *status filled when `path` exists (links followed), else -1.
  int (*stat)(const char* path, platform::file_status* status) = nullptr;
  // The same without following a final symbolic link.
  int (*lstat)(const char* path, platform::file_status* status) = nullptr;
};

enum : int { glob_success = 0, glob_no_match = 1 };

// Hooks that ask the system directly.
glob_hooks default_glob_hooks();

struct glob_state {
  glob_hooks hooks = default_glob_hooks();  // the directory cache installs its own
  std::vector<std::string> paths;           // the matches, in listing order (unsorted)
};
// Replaces state->paths by every existing path that `pattern` matches; a
// leading '.' of a name is matched only by a '.' in the pattern and a
// backslash quotes the next character.  Directories that cannot be read
// contribute nothing.  Running out of memory ends the program, so the result
// is glob_success (at least one path) or glob_no_match.
int glob(const char* pattern, glob_state* state);

}  // namespace core
