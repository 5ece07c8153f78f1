// Interrupts (SIGINT, SIGTERM) are dealt with at safe points on the main
// path: the signal handler only records the signal, and the clean-up that
// needs the heap, stdio and the job chain runs from here.
#pragma once

#include "platform/process.h"

namespace run {

// Registers the clean-up that ends the run after an interrupt (the job room
// owns it); it is called with the signal number and does not return.
void set_interrupt_cleanup(void (*cleanup)(int signal_number));
// Runs the registered clean-up once; later calls (from inside the clean-up)
// return at once.
void deal_with_interrupt();
// Whether the clean-up has begun: waits no longer break off for the interrupt.
bool interrupt_cleanup_running();

// A safe point: costs one load when no interrupt is pending.
inline void safe_point() {
  if (platform::interrupt_signal != 0) [[unlikely]]
    deal_with_interrupt();
}

}  // namespace run
