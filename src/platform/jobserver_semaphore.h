// The jobserver semaphore: a counting semaphore, named so that sub-makes can
// open it, holding the job tokens shared by a tree of recursive invocations.
// One process holds at most one semaphore at a time.
#pragma once

#include <string>

namespace platform {

// Creates a semaphore holding `count` tokens and named after this process;
// false on failure (see sem_last_error).
bool sem_create(unsigned count);
// Opens the semaphore called `name` (as sem_name gave it in the creator);
// false (see sem_last_error) when it cannot be opened; on POSIX also when the
// name is not of that form or names anything but a semaphore of this user.
bool sem_open_by_name(const char* name);
// Lets go of the semaphore; the creator also removes it.
void sem_close();
// The semaphore's name ("" when none is held).
const char* sem_name();
// Whether a semaphore is held.
bool sem_active();
// Takes one token without waiting; false when none is free.
bool sem_try_take();
// Gives one token back; false on failure (see sem_last_error).
bool release_jobserver_semaphore();
// Sleeps until a token is taken (1) or one of our children may have ended
// or an interrupt arrived (0); -1 on failure.  Never busy-waits and never
// misses a child that ends while it goes to sleep.
int wait_token_or_child();
// The failure of the call above that just failed, as the jobserver messages
// show it: its code (errno here; the system's error code on Windows) and the
// system's text for it.
struct sem_error {
  long code = 0;
  std::string text;
};
sem_error sem_last_error();
// Async-signal-safe, for the ways out that cannot run the orderly clean-up
// (a crash, a second interrupt, a hang-up): gives back every token this
// process took and has not given back, then lets go of the semaphore; the
// creator also removes it.
void sem_give_back_at_once();

}  // namespace platform
