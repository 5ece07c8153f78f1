// The orderly end of the run.  Every fatal path comes here, possibly while a
// previous clean-up is still running, so the clean-up is guarded to run once.
#include "run/exit.h"

#include <cstdlib>
#include <vector>

namespace run {

namespace {

struct registered_step {
  exit_step step;
  on_reentry reentry;
};

std::vector<registered_step>& exit_steps() {
  static std::vector<registered_step> steps;
  return steps;
}

bool cleanup_started = false;
exit_interceptor interceptor = nullptr;

[[noreturn]] void end_process(int status) {
  if (interceptor != nullptr) {
    // The next run starts with a clean-up of its own.
    cleanup_started = false;
    interceptor(status);
  }
  std::exit(status);
}

}  // namespace

void add_exit_step(exit_step step, on_reentry reentry) { exit_steps().push_back({step, reentry}); }

void set_exit_interceptor(exit_interceptor hook) { interceptor = hook; }

void clear_exit_steps() {
  exit_steps().clear();
  cleanup_started = false;
}

void finish_and_exit(int status) {
  if (cleanup_started) {
    // A fatal error inside a step: only what must not outlive the run.
    for (const registered_step& entry : exit_steps()) {
      if (entry.reentry == on_reentry::run) entry.step(status);
    }
    end_process(status);
  }
  cleanup_started = true;
  for (const registered_step& entry : exit_steps()) entry.step(status);
  end_process(status);
}

}  // namespace run
