// The choice of the shell that runs recipe lines.
#pragma once

#include <string>

namespace exec {

extern bool unixy;              // the shell is Unix-style
extern bool batch_mode_shell;   // commands needing the shell go through batch files
extern bool shell_not_found;    // no usable shell located yet
extern std::string default_shell;  // the located shell, with forward slashes

// Locates `shell` (or the default shell when null) and makes it the default;
// true when a shell was found.
bool find_and_set_shell(const char* shell);
// True for sh, bash, ksh, rksh, zsh, ash and dash (any letter case, with or
// without an extension after a dot), given as a name or a path.
bool is_unix_shell_name(const char* program);
// Back to the start-up state (test fixtures and the main sequence).
void reset_shell_choice();

}  // namespace exec
