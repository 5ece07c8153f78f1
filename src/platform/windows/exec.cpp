// Re-execution on Windows: a process cannot replace itself, so the new run is
// started with the same standard handles and waited for.
#include "platform/exec.h"

#include <process.h>

#include <cerrno>

namespace platform {

int run_in_place(char* const* argv, char* const* envp, int* exit_code) {
  intptr_t result = _spawnvpe(_P_WAIT, argv[0], const_cast<const char* const*>(argv),
                              const_cast<const char* const*>(envp));
  if (result == -1) return errno;
  *exit_code = static_cast<int>(result);
  return 0;
}

}  // namespace platform
