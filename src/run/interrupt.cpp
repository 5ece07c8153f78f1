// The safe-point side of interrupts.
#include "run/interrupt.h"

namespace run {

namespace {

void (*interrupt_cleanup)(int) = nullptr;
bool cleanup_running = false;

}  // namespace

void set_interrupt_cleanup(void (*cleanup)(int signal_number)) { interrupt_cleanup = cleanup; }

void deal_with_interrupt() {
  // With no clean-up registered the recorded signal is left as it is, so a later safe point tries
  // again.
  if (cleanup_running || interrupt_cleanup == nullptr) return;
  // Set before the call, as safe points inside the clean-up would otherwise start it again.
  cleanup_running = true;
  interrupt_cleanup(static_cast<int>(platform::interrupt_signal));
}

bool interrupt_cleanup_running() { return cleanup_running; }

}  // namespace run
