// Jobs: the running of one file's recipe, command after command, in a job
// slot; the chains of running and deferred jobs, and reaping their children.
#pragma once

#include <cstdint>
#include <string>

#include "platform/child_process.h"
#include "run/output.h"

namespace graph {
struct file_node;
}

namespace exec {

struct target_watch;

// One file's recipe being run, command line after command line.  Made by
// create_job; on running_jobs while a child runs, on deferred_jobs while held
// back; freed by free_job when the last command ends or the job fails.
struct job_child {
  job_child* next = nullptr;                // next job on running_jobs or deferred_jobs
  graph::file_node* target_file = nullptr;  // the file the recipe makes
  char** env_block = nullptr;               // child environment, built when the first process starts; owned
  std::string batch_file;                   // batch file of the running command, or empty
  char** expanded_lines = nullptr;  // the recipe's line_count command lines, expanded at creation; owned
  char* pending_text = nullptr;     // what is still to run of the current line (inside expanded_lines), or null
  uint32_t next_line = 0;           // index of the next line of expanded_lines to take up
  run::output_sink out_record;      // the files collecting the job's output under --output-sync
  platform::process_record* process = nullptr;  // the running child of the current command, or null
  target_watch* watch = nullptr;                // its targets recorded for the signal-handler clean-up, or null
  bool ignore_failure = false;                  // the current command may fail ("-" prefix, or .IGNORE)
  bool targets_deleted = false;  // the half-made targets were deleted since the current command started
  bool quiet_failure = false;    // a failure gets no message: the file was a makefile that may be missing
};

extern unsigned busy_slots;         // jobs on running_jobs
extern unsigned tokens_held;        // job tokens held, the free first one included
extern job_child* running_jobs;     // newest first
extern job_child* deferred_jobs;    // held back by the load or process limit, newest first
extern bool interrupt_in_progress;  // set once the interrupt clean-up has begun

// Makes a job for `file` and starts its first command (or defers it).
void create_job(graph::file_node* file);
// Collects finished children, waiting for one when `block`; `because_of_error`
// marks a wait caused by a failure (it prints the "Waiting" line once and
// keeps a failure from ending the run).
void reap_jobs(bool block, bool because_of_error);
// Retries the deferred jobs until one is deferred again.
void start_deferred_jobs();
// True when the job was started or finished, false when it was deferred again.
bool try_start_job(job_child* job);
// Starts the job's current command, or finishes the job.
void run_next_command(job_child* job);
// True when pending_text now points at a non-empty command.
bool advance_to_next_command(job_child* job);
// Releases the job and one token.
void free_job(job_child* job);
// The failure messages of a job's command.
void report_job_failure(job_child* job, int exit_code, int signal_number, bool ignored);
// True when no further job may start now (process table full or load limit).
bool load_limit_reached();
// Deletes the batch file of the job's current command, if any, and forgets it.
void remove_job_batch_file(job_child* job);
// Counts one started process for the load estimate.
void count_started_process();

// Whether the process layer takes no further child now.
inline bool process_table_full() {
  return platform::registered_process_count() >= platform::process_table_limit;
}
// The process number of the job's current child, for debug lines (-1: none).
inline long job_pid(const job_child* job) { return job->process != nullptr ? job->process->pid : -1; }

}  // namespace exec
