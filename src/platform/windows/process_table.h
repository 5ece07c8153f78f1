// The process handles of the registered children, for a wait that watches
// them together with other objects (the jobserver semaphore, the interrupt
// event).  Windows layer only.
#pragma once

namespace platform {

// Copies the handles of the registered children that are still running into
// `handles` (at most `capacity`) and returns how many were copied.
unsigned running_process_handles(void** handles, unsigned capacity);

}  // namespace platform
