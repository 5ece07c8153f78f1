// The clean-up after an interrupt (SIGINT, SIGTERM).
#pragma once

namespace exec {

// Ends the run after an interrupt: SIGTERM forwarded to the running jobs,
// half-made targets deleted, children reaped, batch files, intermediate
// files and the standard-input copy removed, then exit 130.  Runs at a safe point on the
// main path, never inside the signal handler.
[[noreturn]] void fatal_signal_handler(int signal_number);
// What a run that ends at once (a second interrupt, a hang-up, a closed
// output pipe) still does, async-signal-safe and without waiting: sends
// SIGTERM to the running children, deletes the targets they changed, gives
// the jobserver tokens back (the creator removes its semaphore), removes the
// standard-input copy and the batch files.
void last_resort_cleanup();

}  // namespace exec
