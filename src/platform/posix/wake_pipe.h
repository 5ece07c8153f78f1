// The self-pipe that wakes the blocking child wait: the SIGCHLD and the
// interrupt handlers each write one byte into it (POSIX layer only).
#pragma once

namespace platform {

// Creates the pipe (close-on-exec, non-blocking) and installs the SIGCHLD
// handler, once; false when no pipe could be made.
bool ensure_wake_pipe();
// Writes one byte; async-signal-safe, keeps errno.
void wake_waiter();
// Sleeps until a byte arrives, then empties the pipe.
void wait_for_wake();
// Sleeps until a byte arrives (then empties the pipe and returns 0) or `fd`
// becomes readable (1); -1 with errno when poll fails.
int wait_for_wake_or_readable(int fd);

}  // namespace platform
