// Starting a program on POSIX (recipe children and the shell function's).
#pragma once

#include <sys/types.h>

namespace platform {

// posix_spawnp of `argv` (argv[0] searched along this process's PATH) with
// `envp`, standard output and error on `out_fd` and `err_fd` (-1: ours),
// no signal blocked.  A script the system cannot execute (ENOEXEC: no "#!")
// is started again through /bin/sh.  0, or the error number of the failure.
int spawn_program(char* const* argv, char* const* envp, int out_fd, int err_fd, pid_t* pid);

}  // namespace platform
