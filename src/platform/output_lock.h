// The output lock: one lock shared by a process and its sub-makes so that
// blocks of collected output are printed whole.
#pragma once

#include <cstdint>

namespace platform {

// The lock's handle.  Reuses the handle written in `inherited_text` (hex,
// "0x" optional; may be null) when it names a lock inherited from a parent,
// else makes one that child processes inherit.  -1 with errno ENOLCK when no
// lock can be had.  Later calls return the same handle.
intptr_t output_lock_open(const char* inherited_text);
// Waits without time limit for the lock; 0, or -1 with errno.
int output_lock_acquire();
// Releases the lock; 0, or -1 with errno.
int output_lock_release();
// Drops the lock of this process so that the next open starts afresh (tests).
void output_lock_reset();

}  // namespace platform
