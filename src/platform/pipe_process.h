// A child process whose standard output the program reads through a pipe:
// the command of the shell function.
#pragma once

#include <cstdint>

namespace platform {

struct pipe_child {
  intptr_t process = -1;  // the system's handle of the child
  int read_fd = -1;       // read end of the pipe on the child's standard output
};

// Starts `argv` (argv[0] searched along PATH when it has no separator) with
// the environment `envp`: standard input shared, standard output into a new
// pipe, standard error on `error_fd` (-1: the program's own).  Nothing else
// is inherited.  False with errno set when no pipe or no process could be had.
bool start_pipe_child(char* const* argv, char* const* envp, int error_fd, pipe_child* child);
// Waits for the child (this one only) to end and releases its handle; sets
// the exit code, or the number of the signal that ended it (else 0).
void wait_pipe_child(pipe_child* child, int* exit_code, int* signal_number);

}  // namespace platform
