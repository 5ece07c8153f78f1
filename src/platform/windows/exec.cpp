// Re-execution on Windows: a process cannot replace itself, so the new run is
// started with our own standard handles and waited for, and its exit code
// handed back.
#include "platform/exec.h"

#include <windows.h>

#include <cstdio>

#include "platform/child_process.h"
#include "platform/error_text.h"

namespace platform {

int run_in_place(char* const* argv, char* const* envp, int* exit_code) {
  process_record* started = start_process(argv, envp, -1, -1);
  if (started == nullptr) return ERROR_INVALID_HANDLE;
  for (;;) {
    process_record* ended = wait_any_process(true, false);
    if (ended == nullptr) return ERROR_INVALID_HANDLE;
    if (ended->error_kind != 0) {
      std::fprintf(stderr, "make (e=%d, rc=%d): %s\n", ended->sys_error, ended->exit_value,
                   error_text(ended->sys_error));
      std::fflush(stderr);
    }
    bool ours = ended == started;
    int code = ended->exit_value;
    if (!ours) {
      std::fprintf(stderr, "make reaped child pid %ld, still waiting for pid %ld\n", ended->pid, started->pid);
      std::fflush(stderr);
    }
    release_process(ended);
    if (ours) {
      *exit_code = code;
      return 0;
    }
  }
}

}  // namespace platform
