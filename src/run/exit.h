// The orderly end of the run.  Its clean-up touches several rooms above this
// one, so each registers its step at start-up and the driver fixes the order.
#pragma once

namespace run {

// One step of the clean-up; `status` is the status the run ends with.
using exit_step = void (*)(int status);

// Whether a step also runs when a fatal error inside the clean-up ends the
// run a second time (only steps that must never be skipped, such as
// removing a temporary file).
enum class on_reentry { skip, run };

// Appends `step` to the clean-up; steps run in the order they were added.
void add_exit_step(exit_step step, on_reentry reentry = on_reentry::skip);
// Forgets every step (test fixtures).
void clear_exit_steps();
// Where the run goes instead of ending the process, once the clean-up has run:
// a harness that drives many runs in one process (the fuzz targets) jumps
// back to its own loop from here, so a fatal error ends one run, not the
// process.  The hook must not return; null (the default) ends the process.
using exit_interceptor = void (*)(int status);
void set_exit_interceptor(exit_interceptor hook);
// The orderly end of the run; callable from anywhere, runs its clean-up once.
[[noreturn]] void finish_and_exit(int status);

}  // namespace run
