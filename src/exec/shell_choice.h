// The choice of the shell that runs recipe lines.
#pragma once

#include <string>

namespace exec {

extern bool unixy;                 // the shell is Unix-style
extern bool batch_mode_shell;      // commands needing the shell go through batch files
extern bool shell_not_found;       // no usable shell located yet
extern std::string default_shell;  // the located shell, with forward slashes
// Whether the system has a command interpreter run through batch files
// (Windows).  Without one every shell is Unix-style, whatever its name, and
// no batch file is ever made.  Taken from the platform by reset_shell_choice;
// tests set it to cover both kinds of shell on any system.
extern bool has_command_interpreter;

// Locates `shell` (or the default shell when null) and makes it the default;
// true when a shell was found.
bool find_and_set_shell(const char* shell);
// True for sh, bash, ksh, rksh, zsh, ash and dash (any letter case, with or
// without an extension after a dot), given as a name or a path.
bool is_unix_shell_name(const char* program);
// Back to the start-up state (test fixtures and the main sequence): the
// command interpreter where there is one, else a Unix-style shell.
void reset_shell_choice();

}  // namespace exec
