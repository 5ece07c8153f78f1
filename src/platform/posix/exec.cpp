// Re-execution on POSIX: the new program replaces this process image.
#include "platform/exec.h"

#include <unistd.h>

#include <cerrno>

extern char** environ;

#include "platform/confinement.h"

namespace platform {

int run_in_place(char* const* argv, char* const* envp, int* exit_code) {
  *exit_code = 0;
  if (!may_start_process()) return errno;
  // execvp searches PATH in the current environment; installing the new one
  // first makes the search and the child see the same variables.
  environ = const_cast<char**>(envp);
  execvp(argv[0], argv);
  return errno;
}

}  // namespace platform
