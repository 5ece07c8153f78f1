// Re-execution through the platform: stdio is flushed first so nothing
// buffered is lost (or printed twice by a waiting parent).
#include "exec/run_and_exit.h"

#include <cstdio>
#include <cstdlib>

#include "exec/compile_db.h"
#include "platform/exec.h"
#include "platform/process.h"
#include "run/run_state.h"

namespace exec {

void run_and_exit(char** argv, char** envp) {
  // The new run starts with nothing collected.
  write_compile_db();
  std::fflush(stdout);
  std::fflush(stderr);
  int exit_code = 0;
  int error = platform::run_in_place(argv, envp, &exit_code);
  if (error == 0) std::exit(exit_code);
  std::fprintf(stderr, "process_easy() failed to launch process (e=%ld)\n", static_cast<long>(error));
  int count = 0;
  for (char** arg = argv; *arg != nullptr; ++arg, ++count) std::fprintf(stderr, "%s ", *arg);
  std::fprintf(stderr, "\nCounted %d args in failed launch\n", count);
  // The standard-input copy was kept for the new run; no new run will remove it.
  if (run::stdin_makefile_copy != nullptr) platform::remove_file(run::stdin_makefile_copy);
  std::exit(1);
}

}  // namespace exec
