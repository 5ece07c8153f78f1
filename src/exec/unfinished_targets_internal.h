// The targets of running jobs, kept where the last-resort clean-up can reach
// them from a signal handler: a run that must end at once (a second
// interrupt, a hang-up) still deletes what its jobs left half-made.
#pragma once

namespace exec {

struct job_child;
// The recorded targets of one job (defined where they are kept).
struct target_watch;

// Records the job's file and the files it also makes (not precious, not
// phony, not archive members) with their stamps now; called before the job's
// first command starts, nothing when they are recorded already.
void watch_job_targets(job_child* job);
// Forgets them: the job is over, or its targets were dealt with.
void unwatch_job_targets(job_child* job);
// Async-signal-safe: deletes each recorded target that is now a regular file
// changed since it was recorded, reporting it on standard error as the
// orderly clean-up does, and forgets it.
void delete_unfinished_targets();

}  // namespace exec
