// The jobserver shared by a tree of recursive invocations.
#pragma once

namespace exec {

// Gives back held tokens and removes a semaphore this process created; run on
// every exit path with the exit status, and before re-execution with 0.
void jobserver_cleanup(int exit_status);

}  // namespace exec
