// Turning one command into what the process layer starts: the program's own
// argument vector when the command is simple enough to need no shell, else
// the shell with its flags and the command as one argument.
#pragma once

#include <cstdint>

namespace graph { struct file_node; }

namespace exec {

// The argument vector for `command` in the scopes of `file` (null: global);
// `line_flags` is the line's flag byte.  When `next_command` is given, a
// command that ends at a newline stores the newline's position there (else
// null).  Null when there is nothing to run.  Free with free_command_vector.
char** make_command_vector(char* command, char** next_command, graph::file_node* file, uint8_t line_flags);
// Frees a vector from make_command_vector (null is allowed).
void free_command_vector(char** argv);
// True for the no-op "shell -c :" that needs no process.
bool is_no_op_command(char* const* argv);

}  // namespace exec
