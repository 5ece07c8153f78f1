// The job trace named by QORMAKE_TRACE: every recipe job of this run and of
// the sub-makes below it, as Trace Event Format events in one JSON array
// that all of them append to.  Nothing of it runs when the variable is unset.
#pragma once

namespace exec {

struct job_child;

// True while this process writes a trace; the job hooks test it first.
extern bool job_trace_active;

// Takes the trace file's name from the imported environment (a relative name
// is made absolute, in the variable too, so that sub-makes started elsewhere
// add to the same file) and opens it: the top-level run starts it afresh.
void setup_job_trace();
// The clock reading a job's start is measured from, taken before its first
// command is prepared: a loaded machine may resume this process long after
// the child began, and a later reading would show the job shorter than it ran.
long long trace_clock();
// Notes that `job` started its first command at `start` (from trace_clock)
// and takes its job slot.
void trace_job_start(const job_child* job, long long start);
// Writes the event of `job`, whose last command ended with `exit_code` (or
// was killed by `signal_number`).
void trace_job_end(const job_child* job, int exit_code, int signal_number);
// Writes this run's own event (it ends with `status`); the top-level run
// then closes the array and, when asked, prints the summary.  Once only.
void finish_job_trace(int status);

// The summary of the closed trace file `path` on standard output (this run
// ended `wall_microseconds` after it started): wall and job time, achieved
// parallelism, the longest jobs and the critical path.  False, with a
// message, when the file cannot be read as a trace.
bool print_trace_summary(const char* path, long long wall_microseconds);

}  // namespace exec
