// Reaping: a child that ended moves its job to the next command, or ends
// the job with its outcome; failures are reported here.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "exec/delete_targets_internal.h"
#include "exec/job_trace.h"
#include "exec/jobs.h"
#include "graph/recipe.h"
#include "graph/file_table.h"
#include "platform/child_process.h"
#include "platform/error_text.h"
#include "run/exit.h"
#include "run/fs_changes.h"
#include "run/interrupt.h"
#include "run/messages.h"
#include "run/output.h"
#include "run/settings.h"
#include "update/update_walk.h"

namespace exec {

namespace {

bool waiting_message_printed = false;
std::optional<bool> on_error_delete;  // looked up when first needed

bool debug_jobs() { return (run::settings.debug_mask & run::debug_jobs) != 0; }

job_child* job_of(const platform::process_record* process) {
  for (job_child* job = running_jobs; job != nullptr; job = job->next) {
    if (job->process == process) return job;
  }
  return nullptr;
}

void unlink_running(job_child* job) {
  for (job_child** link = &running_jobs; *link != nullptr; link = &(*link)->next) {
    if (*link == job) {
      *link = job->next;
      return;
    }
  }
}

bool delete_on_error() {
  if (!on_error_delete.has_value()) {
    graph::file_node* special = graph::file_find(".DELETE_ON_ERROR");
    on_error_delete = special != nullptr && special->declared_target;
  }
  return *on_error_delete;
}

// Settles the job whose child ended: a failure is reported (and the targets
// deleted where that is due), otherwise the next command line starts; true
// when the job is over.
// *file_finished tells that the next command already finished the file (the
// rest of the recipe was left out under -t or -n, answered under -q, or its
// start was refused): finishing it again would touch it twice under -t.
bool settle_job(job_child* job, int exit_code, int signal_number, bool* failed, bool* file_finished) {
  *file_finished = false;
  graph::file_node* file = job->target_file;
  if (*failed && !job->ignore_failure && !run::settings.ignore_errors) {
    if (!job->quiet_failure) report_job_failure(job, exit_code, signal_number, false);
    file->remake_status = graph::status_failed;
    if (signal_number != 0 || delete_on_error()) delete_job_targets(job);
    return true;
  }
  if (*failed) {
    report_job_failure(job, exit_code, signal_number, true);
    *failed = false;
  }
  if (job->pending_text == nullptr || *job->pending_text == '\0') {
    if (!advance_to_next_command(job)) {
      file->remake_status = graph::status_success;
      return true;
    }
  }
  if (interrupt_in_progress) {
    file->remake_status = graph::status_failed;
  } else {
    if (run::settings.sync_mode == run::sync_type::line) run::flush_collected_output(&job->out_record);
    run_next_command(job);
    if (file->command_state == graph::state_running) return false;
    *file_finished = true;
  }
  if (file->remake_status != graph::status_success) delete_job_targets(job);
  return true;
}

// The job is over and leaves the chain of running jobs; `pid` was its last
// child's.
void end_job(job_child* job, long pid, bool file_finished) {
  run::flush_collected_output(&job->out_record);
  if (!interrupt_in_progress && !file_finished) update::finish_update(job->target_file);
  if (debug_jobs()) {
    std::printf("Removing child %p PID %ld%s from chain.\n", static_cast<void*>(job), pid, "");
    std::fflush(stdout);
  }
  if (busy_slots > 0) --busy_slots;
  unlink_running(job);
  free_job(job);
}

}  // namespace

void reap_jobs(bool block, bool because_of_error) {
  for (;;) {
    if (!interrupt_in_progress) run::safe_point();
    if (running_jobs == nullptr) return;
    if (because_of_error && block && !waiting_message_printed) {
      std::fflush(stdout);
      run::msg_error(nullptr, "*** Waiting for unfinished jobs....");
      waiting_message_printed = true;
    }
    if (debug_jobs()) {
      for (job_child* job = running_jobs; job != nullptr; job = job->next) {
        std::printf("Live child %p (%s) PID %ld %s\n", static_cast<void*>(job), job->target_file->name,
                    job_pid(job), "");
      }
      std::fflush(stdout);
    }
    platform::process_record* process = platform::wait_any_process(block, !interrupt_in_progress);
    if (process == nullptr) {
      if (!interrupt_in_progress) run::safe_point();
      return;
    }
    int exit_code = process->exit_value;
    int signal_number = process->end_signal;
    if (process->error_kind != 0) {
      std::fprintf(stderr, "make (e=%d): %s\n", exit_code, platform::error_text(exit_code));
      std::fflush(stderr);
    }
    long pid = process->pid;
    job_child* job = job_of(process);
    platform::release_process(process);
    run::note_fs_change();  // whatever the child ran may have made or removed files
    if (job == nullptr) continue;
    job->process = nullptr;
    bool failed = signal_number != 0 || exit_code != 0;
    if (debug_jobs()) {
      std::printf(failed ? "Reaping losing child %p PID %ld %s\n" : "Reaping winning child %p PID %ld %s\n",
                  static_cast<void*>(job), pid, "");
      std::fflush(stdout);
    }
    remove_job_batch_file(job);
    bool quiet = job->quiet_failure;
    bool file_finished = false;
    if (!settle_job(job, exit_code, signal_number, &failed, &file_finished)) {
      continue;
    }
    if (job_trace_active) trace_job_end(job, exit_code, signal_number);
    end_job(job, pid, file_finished);
    if (!because_of_error && failed && !quiet && !run::settings.keep_going && !interrupt_in_progress) {
      // A failure caused by an interrupt that is still pending ends as an interrupt.
      run::safe_point();
      run::finish_and_exit(2);
    }
    block = false;
  }
}

void report_job_failure(job_child* job, int exit_code, int signal_number, bool ignored) {
  if (ignored && run::settings.silent) return;
  const graph::file_node* file = job->target_file;
  const graph::recipe* commands = file->recipe;
  run::current_output = job->out_record.collect ? &job->out_record : nullptr;
  std::string location = commands->location.file == nullptr ? std::string("<builtin>")
                                                            : std::string(commands->location.file) + ":" +
                                                                  std::to_string(commands->location.line);
  run::msg_info(false, "%s: recipe for target '%s' failed", location.c_str(), file->name);
  const char* prefix = ignored ? "" : "*** ";
  const char* suffix = ignored ? " (ignored)" : "";
  if (signal_number == 0) {
    run::msg_error(nullptr, "%s[%s] Error %d%s", prefix, file->name, exit_code, suffix);
  } else {
    run::msg_error(nullptr, "%s[%s] %s%s", prefix, file->name, run::signal_name(signal_number), suffix);
  }
  run::current_output = nullptr;
}

}  // namespace exec
