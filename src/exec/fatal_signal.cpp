// The interrupt handler.  For now it only removes the standard-input makefile
// copy; the recipe work fills in deleting half-made targets, reaping children
// and removing intermediate files.
#include "exec/fatal_signal.h"

#include "platform/process.h"
#include "run/run_state.h"

namespace exec {

void fatal_signal_handler(int) {
  // Only async-signal-safe calls here: unlink and _exit.
  const char* copy = run::stdin_makefile_copy;
  if (copy != nullptr) platform::remove_file(copy);
  platform::exit_immediately(130);
}

}  // namespace exec
