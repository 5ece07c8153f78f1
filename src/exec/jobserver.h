// The jobserver shared by a tree of recursive invocations: the top-level
// invocation started with -j N holds N-1 tokens in a named semaphore, every
// sub-make opens it by name, and each may run one job for free plus one per
// token it has taken.
#pragma once

#include <string>
#include <vector>

namespace exec {

// Opens the parent's semaphore named by --jobserver-fds (fatal when it
// cannot); an explicit -jN given to this invocation drops it again.
// Without one of ours, joins a pool that another program's server handed
// down as --jobserver-auth; one that is not usable gives a warning and a
// run of one job at a time.
void join_jobserver();
// When -j asks for more than one slot: creates the semaphore, holding N-1
// tokens, and hands its name to sub-makes through MAKEFLAGS.
void create_jobserver();
// Waits until this process may start one more job under the jobserver:
// its free token, a token taken from the semaphore, or a running job that
// ended and gave its token back.
void obtain_job_token(const void* job, const char* file_name);
// Gives back the token of a finished job (never the free one).
void release_job_token(const void* job, const char* file_name);
// Gives back held tokens and removes a semaphore this process created; run on
// every exit path with the exit status, and before re-execution with 0.
void jobserver_cleanup(int exit_status);
// The --jobserver-auth text for every child ("" when no pool is held that
// all children can join).
const char* jobserver_auth_text();

// The pool lent to one recursive command: two inherited descriptors, named
// in its MAKEFLAGS as --jobserver-auth=R,W after the form every child gets.  `env` is the environment it starts with; the loan owns the copy.
struct pool_loan {
  std::string makeflags;
  std::vector<char*> env;
  bool lent = false;
};
// The environment to start a recursive command with: `env` itself when there
// is nothing to lend (no pool, no descriptors, MAKEFLAGS not exported).
char** lend_pool(char** env, pool_loan* loan);
// Once the command has started, no later child inherits the descriptors.
void end_pool_loan(pool_loan* loan);
// Before re-execution: a pool joined by inherited descriptors stays joinable.
void keep_pool_for_reexec();

}  // namespace exec
