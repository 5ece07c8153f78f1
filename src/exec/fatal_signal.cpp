// The interrupt clean-up.  It runs from a safe point on the main path (see
// run/interrupt.h), so it may use the heap, stdio and the job chain freely:
// the signal handler itself only recorded the signal.
#include "exec/fatal_signal.h"

#include <cstdio>
#include <cstdlib>

#include "exec/batch_file.h"
#include "exec/compile_db.h"
#include "exec/delete_targets_internal.h"
#include "exec/job_trace.h"
#include "exec/jobs.h"
#include "exec/jobserver.h"
#include "exec/unfinished_targets_internal.h"
#include "graph/intermediate_files.h"
#include "platform/child_process.h"
#include "platform/jobserver_semaphore.h"
#include "platform/process.h"
#include "run/run_state.h"

namespace exec {

void fatal_signal_handler(int signal_number) {
  interrupt_in_progress = true;
  if (signal_number == platform::termination_signal()) {
    for (job_child* job = running_jobs; job != nullptr; job = job->next) {
      if (job->process != nullptr) platform::kill_process(job->process, signal_number);
    }
  }
  for (job_child* job = running_jobs; job != nullptr; job = job->next) delete_job_targets(job);
  // Children got the interrupt too (or SIGTERM above); wait for each without
  // the "Waiting for unfinished jobs" line.
  while (busy_slots > 0) reap_jobs(true, false);
  delete_live_batch_files();
  write_compile_db();
  finish_job_trace(130);
  graph::remove_intermediate_files(true);
  if (run::stdin_makefile_copy != nullptr) platform::remove_file(run::stdin_makefile_copy);
  jobserver_cleanup(130);
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(130);
}

void last_resort_cleanup() {
  // Stopped first, so that no job writes a target after it was deleted.
  platform::end_children_at_once(platform::termination_signal());
  delete_unfinished_targets();
  platform::sem_give_back_at_once();
  const char* copy = run::stdin_makefile_copy;
  if (copy != nullptr) platform::remove_file(copy);
  delete_live_batch_files();
}

}  // namespace exec
