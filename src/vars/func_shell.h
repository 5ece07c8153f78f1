// The shell function: a command run through the shell with its standard
// output read back as text.  The != assignment runs its commands here too.
#pragma once

#include <cstddef>

namespace vars {

// Runs `command` through the shell and returns its standard output with
// newlines folded (owned, std::free).  `trim` drops every trailing newline
// (the shell function); otherwise only a final one goes (the != assignment).
// A command that cannot run gives an empty text.
char* run_shell_command(const char* command, bool trim);
// Folds the `length` bytes of `text` in place: CR before LF dropped, each LF
// a space, then trailing newlines cut as run_shell_command says; returns the
// new length (the text is not terminated).
size_t fold_newlines(char* text, size_t length, bool trim);
// $(shell command): the command's output, all trailing newlines removed.
char* func_shell(char* output, char** args, const char* name);

}  // namespace vars
