// A thread of the process's own for work that only reads the file system
// (times taken ahead of the update walk): no signal is ever delivered to it
// and it is never joined, so it ends with the process wherever it stands.
#pragma once

namespace platform {

// Runs `work(argument)` on a new thread; false when the system refuses one
// (the caller then does the work itself).
bool start_background_thread(void (*work)(void*), void* argument);

// How many processors this process may run on; 1 when unknown.
unsigned processor_count();

}  // namespace platform
