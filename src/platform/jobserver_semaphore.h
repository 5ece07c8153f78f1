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
// Whether `name` has the form sem_open_by_name accepts (another program's
// server may put its own text under the same option name).
bool sem_is_own_name(const char* name);
// Run first, before this process opens anything: notes which descriptors
// that MAKEFLAGS or QORMAKEFLAGS name for a pool are open at start, so that
// a number closed by the parent and reused by one of our own files cannot
// pass for the pool later.  They are closed on exec from then on.
void sem_note_inherited();
// Joins a pool that another program handed down as --jobserver-auth=`text`:
// on POSIX "fifo:PATH" (only a FIFO is opened; nothing is made or truncated
// at PATH) or "R,W" (two inherited descriptors of a pipe or FIFO); on Windows
// the name of a semaphore.  False when it is not usable, with `reason` saying
// why and `hint_recursive` set when the usual cause is a parent that did not
// mark its line recursive.
bool sem_join_handed(const char* text, std::string* reason, bool* hint_recursive);
// The --jobserver-auth text that every child may use to join the held pool
// ("" when there is none that all children can use: a pool joined by
// inherited descriptors).
const char* sem_auth_text();
// Lets the next started child inherit two descriptors on the pool (for a
// recursive line) and gives their numbers; false when the system has none
// to give.  sem_end_loan takes them back once the child has started.
bool sem_lend_descriptors(int* read_fd, int* write_fd);
void sem_end_loan();
// Before this program replaces itself: descriptors it inherited for the pool
// stay open for the new image, which joins the pool again.
void sem_keep_for_reexec();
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
