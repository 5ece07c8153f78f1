// Re-execution: run one program in place of this process and end with its status.
#pragma once

namespace exec {

// Runs `argv` with the environment `envp`, waits for it and exits with its
// exit code; never returns (a failed start prints the arguments, exit 1).
[[noreturn]] void run_and_exit(char** argv, char** envp);

}  // namespace exec
