// Jobs: the running of one file's recipe, command after command, in a job
// slot; the chains of running and deferred jobs, and reaping their children.
#pragma once

#include <cstdint>
#include <string>

#include "platform/child_process.h"
#include "run/output.h"

namespace graph { struct file_node; }

namespace exec {

struct target_watch;

struct job_child {
  job_child* next = nullptr;
  graph::file_node* target_file = nullptr;
  char** env_block = nullptr;       // built when the first process starts; owned
  std::string batch_file;           // batch file of the running command, or empty
  char** expanded_lines = nullptr;  // line_count expanded command lines; owned
  char* pending_text = nullptr;     // what is still to run of the current line
  uint32_t next_line = 0;
  run::output_sink out_record;
  platform::process_record* process = nullptr;
  target_watch* watch = nullptr;    // its targets as the last resort sees them, or null
  bool ignore_failure = false;
  bool targets_deleted = false;
  bool quiet_failure = false;
};

extern unsigned busy_slots;          // jobs on running_jobs
extern unsigned tokens_held;         // job tokens held, the free first one included
extern job_child* running_jobs;      // newest first
extern job_child* deferred_jobs;     // held back by the load or process limit, newest first
extern bool interrupt_in_progress;   // set once the interrupt clean-up has begun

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
inline bool process_table_full() { return platform::registered_process_count() >= platform::process_table_limit; }
// The process number of the job's current child, for debug lines (-1: none).
inline long job_pid(const job_child* job) { return job->process != nullptr ? job->process->pid : -1; }

}  // namespace exec
