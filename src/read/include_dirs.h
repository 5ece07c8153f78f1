// The directories searched for included makefiles (-I and the built-in ones).
#pragma once

#include <cstddef>

#include "run/settings.h"

namespace reader {

// Interned directory names, null-terminated; null before setup_include_dirs.
extern const char** include_dirs;
// Length of the longest of them.
extern size_t max_include_dir_length;

// Builds include_dirs from the existing -I directories (tilde expanded,
// trailing slashes dropped), then ".", "/usr/qor/include",
// "/usr/local/include" and "/usr/include" when they exist; each kept
// directory is appended to .INCLUDE_DIRS.
void setup_include_dirs(const run::text_list* dirs);

}  // namespace reader
