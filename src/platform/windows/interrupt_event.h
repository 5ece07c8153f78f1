// The event that the interrupt handler sets, so that a blocking wait of the
// main thread wakes when an interrupt arrives.  Windows layer only.
#pragma once

namespace platform {

// A manual-reset event, set once an interrupt has been recorded in
// interrupt_signal; never null after install_interrupt_handlers.
void* interrupt_wake_event();

}  // namespace platform
