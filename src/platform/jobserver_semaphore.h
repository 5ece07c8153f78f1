// The jobserver semaphore: a counting semaphore, named so that sub-makes can
// open it, holding the job tokens shared by a tree of recursive invocations.
// One process holds at most one semaphore at a time.
#pragma once

namespace platform {

// Creates a semaphore holding `count` tokens and named after this process;
// false with errno on failure.
bool sem_create(unsigned count);
// Opens the semaphore called `name` (as sem_name gave it in the creator);
// false with errno when the name is not of that form or names anything but
// a semaphore of this user.
bool sem_open_by_name(const char* name);
// Lets go of the semaphore; the creator also removes it.
void sem_close();
// The semaphore's name ("" when none is held).
const char* sem_name();
// Whether a semaphore is held.
bool sem_active();
// Takes one token without waiting; false when none is free.
bool sem_try_take();
// Gives one token back; false with errno on failure.
bool release_jobserver_semaphore();
// Sleeps until a token is taken (1) or one of our children may have ended
// (0); -1 with errno on failure.  Never busy-waits and never misses a child
// that ends while it goes to sleep.
int wait_token_or_child();
// Async-signal-safe: removes a semaphore this process created, for the
// crash path that cannot run the orderly clean-up.
void sem_remove_on_crash();

}  // namespace platform
