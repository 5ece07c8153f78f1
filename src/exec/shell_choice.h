// The choice of the shell that runs recipe lines.
#pragma once

namespace exec {

extern bool unixy;              // the shell is Unix-style
extern bool shell_not_found;    // no usable shell located yet

// Locates `shell` (or the default shell when null) and makes it the default;
// true when a shell was found.
bool find_and_set_shell(const char* shell);

}  // namespace exec
