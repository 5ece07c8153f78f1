// Turning one command into what the process layer starts: the program's own
// argument vector when the command is simple enough to need no shell, else
// the shell with its flags and the command as one argument, or a batch file
// that the command interpreter runs.
#pragma once

#include <cstdint>
#include <string>

namespace graph {
struct file_node;
}

namespace exec {

// The argument vector for `command` in the scopes of `file` (null: global);
// `line_flags` is the line's flag byte.  When `next_command` is given, a
// command that ends at a newline stores the newline's position there (else
// null).  When `batch_file` is given and the command goes to the command
// interpreter, it is written to a new batch file whose path is stored there
// and is the vector's only element; the caller deletes it (delete_batch_file)
// once the command has finished.  Null when there is nothing to run.  Free
// with free_command_vector.
char** make_command_vector(char* command, char** next_command, graph::file_node* file, uint8_t line_flags,
                           std::string* batch_file);
// Frees a vector from make_command_vector (null is allowed).
void free_command_vector(char** argv);
// True for the no-op "shell -c :" that needs no process.
bool is_no_op_command(char* const* argv);

}  // namespace exec
