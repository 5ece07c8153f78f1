// The handler of SIGINT and SIGTERM.
#pragma once

namespace exec {

// Ends the run after an interrupt: clean-up, then exit 130.  Async-signal-safe.
void fatal_signal_handler(int signal_number);

}  // namespace exec
