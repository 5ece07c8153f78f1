// The jobserver shared by a tree of recursive invocations: the top-level
// invocation started with -j N holds N-1 tokens in a named semaphore, every
// sub-make opens it by name, and each may run one job for free plus one per
// token it has taken.
#pragma once

namespace exec {

// Opens the parent's semaphore named by --jobserver-fds (fatal when it
// cannot); an explicit -jN given to this invocation drops it again.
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

}  // namespace exec
