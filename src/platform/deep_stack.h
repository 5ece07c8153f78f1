// A stack for the whole run deep enough for the update walk, which goes down
// one level of calls per level of prerequisites: a chain of a million files
// must not end in a stack overflow.
#pragma once

namespace platform {

// Runs `work(argument)` on a thread whose stack has room for millions of
// such levels, while this thread waits with every signal blocked; returns
// when `work` does (a run usually ends by exiting from inside it).  Where no
// such stack can be had, runs `work` right here.
void run_on_deep_stack(void (*work)(void*), void* argument);

}  // namespace platform
