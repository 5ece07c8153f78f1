// Replacing this program by another run of a program (re-execution).
#pragma once

namespace platform {

// Runs `argv` (null-terminated; argv[0] searched along PATH when it holds no
// separator) with the environment `envp` in place of this process.  Where the
// system can replace the process this returns only on failure; where it cannot,
// the program is run, waited for, and its exit code stored in *exit_code.
// Returns 0 when the program ran, else the system error number.
int run_in_place(char* const* argv, char* const* envp, int* exit_code);

}  // namespace platform
