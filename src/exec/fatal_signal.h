// The clean-up after an interrupt (SIGINT, SIGTERM).
#pragma once

namespace exec {

// Ends the run after an interrupt: SIGTERM forwarded to the running jobs,
// half-made targets deleted, children reaped, batch files, intermediate
// files and the standard-input copy removed, then exit 130.  Runs at a safe point on the
// main path, never inside the signal handler.
[[noreturn]] void fatal_signal_handler(int signal_number);
// What a second interrupt still does before the process ends at once:
// removes the standard-input copy and the batch files (async-signal-safe).
void last_resort_cleanup();

}  // namespace exec
