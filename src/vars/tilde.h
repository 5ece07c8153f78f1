// Home-directory expansion of names that begin with "~".
#pragma once

namespace vars {

// For "~" and "~/...": the home directory ($(HOME), else the environment's
// HOME) followed by the rest of the name; for "~user/...": that user's home
// directory followed by the rest.  Heap text (std::free), or null when the
// name stays as written.
char* expand_tilde(const char* name);

}  // namespace vars
