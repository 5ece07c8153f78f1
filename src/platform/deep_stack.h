// A stack deep enough for the update walk's deepest chains: the walk goes
// down one level of calls per level of prerequisites, and a chain of a
// million files must not end in a stack overflow.
#pragma once

namespace platform {

// Runs `work(argument)` on a stack with room for millions of such levels and
// returns when it does, the calling thread waiting meanwhile.  The first call
// starts a thread for this (its stack is reserved, taken only as it grows);
// later calls hand their work to the same thread, and a call made on it runs
// at once.  Where no thread can be had, `work` runs right here.
void run_on_deep_stack(void (*work)(void*), void* argument);

}  // namespace platform

namespace platform {

// Each system's layer: starts `serve` (which never returns) on a new thread
// whose stack of 1 GiB is reserved, not taken; false when refused.
bool start_deep_thread(void (*serve)());

}  // namespace platform
