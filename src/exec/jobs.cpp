// Making jobs and handing them job slots.  A job keeps its slot across its
// commands: each reap of its current child starts the next command in place.
#include "exec/jobs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/alloc.h"
#include "exec/job_trace.h"
#include "exec/jobserver.h"
#include "graph/recipe.h"
#include "exec/unfinished_targets_internal.h"
#include "graph/file_table.h"
#include "graph/finalize_graph.h"
#include "platform/jobserver_semaphore.h"
#include "run/interrupt.h"
#include "run/messages.h"
#include "run/settings.h"
#include "update/update_walk.h"
#include "vars/expand.h"
#include "vars/variables.h"

namespace exec {

// Jobs go from create_job through try_start_job onto running_jobs or deferred_jobs and end in
// free_job. busy_slots counts only the jobs on running_jobs, while tokens_held counts each job
// from just before its first start attempt until it is freed, deferred ones included. A token must
// be counted before try_start_job is called, because that call may free the job at once and
// free_job gives one back.
unsigned busy_slots = 0;
unsigned tokens_held = 0;
job_child* running_jobs = nullptr;
job_child* deferred_jobs = nullptr;
bool interrupt_in_progress = false;

namespace {

// Inside a "$(" or "${" reference a backslash-newline and the blanks around
// it become one space, so a long function call may be continued across
// lines.  Edits in place; running it again changes nothing.
void join_continued_references(char* line) {
  // Output never grows longer than the input read so far, so one buffer serves both. For example,
  // "$(a \", a newline and "  b)" become "$(a b)".
  char* out = line;
  const char* in = line;
  while (*in != '\0') {
    if (in[0] != '$' || (in[1] != '(' && in[1] != '{')) {
      *out++ = *in++;
      continue;
    }
    char open = in[1];
    char close = open == '(' ? ')' : '}';
    *out++ = *in++;
    *out++ = *in++;
    char* reference_start = out;
    // Only brackets of the kind that opened the reference are counted, so a brace inside "$("
    // neither deepens nor closes it.
    unsigned depth = 1;
    size_t backslashes = 0;
    while (*in != '\0' && depth > 0) {
      char c = *in;
      // An even count of preceding backslashes means this one is not itself escaped; with two
      // backslashes before the newline, both and the newline are copied unchanged.
      if (c == '\\' && in[1] == '\n' && backslashes % 2 == 0) {
        while (out > reference_start && (out[-1] == ' ' || out[-1] == '\t')) --out;
        *out++ = ' ';
        in += 2;
        while (*in == ' ' || *in == '\t') ++in;
        backslashes = 0;
        continue;
      }
      if (c == open) ++depth;
      if (c == close) --depth;
      backslashes = c == '\\' ? backslashes + 1 : 0;
      *out++ = *in++;
    }
  }
  *out = '\0';
}

// --trace: why the target is remade.
void trace_job(graph::file_node* file) {
  std::string location;
  const graph::recipe* commands = file->recipe;
  if (commands->location.file == nullptr) {
    location = "<builtin>";
  } else {
    location = std::string(commands->location.file) + ":" + std::to_string(commands->location.line);
  }
  char* changed = vars::expand_alloc("$?", file);
  if (*changed != '\0') {
    run::msg_info(false, "%s: update target '%s' due to: %s", location.c_str(), file->name, changed);
  } else {
    run::msg_info(false, "%s: target '%s' does not exist", location.c_str(), file->name);
  }
  std::free(changed);
}

}  // namespace

void create_job(graph::file_node* file) {
  run::safe_point();
  start_deferred_jobs();
  reap_jobs(false, false);
  graph::recipe* commands = file->recipe;
  graph::split_recipe(commands);

  auto* job = new job_child;
  run::init_output(&job->out_record);
  job->target_file = file;
  job->quiet_failure = file->missing_ok;
  run::current_output = job->out_record.collect ? &job->out_record : nullptr;

  // The extra element keeps the request above zero bytes for a recipe without lines.
  job->expanded_lines = static_cast<char**>(core::alloc_or_die((commands->line_count + 1u) * sizeof(char*)));
  for (unsigned index = 0; index < commands->line_count; ++index) {
    // Joining must come before expansion, which would otherwise see the continuation inside the
    // reference.
    join_continued_references(commands->cmd_lines[index]);
    job->expanded_lines[index] = vars::expand_alloc(commands->cmd_lines[index], file);
  }
  advance_to_next_command(job);

  // With a limit of 4 and four jobs running, this waits until busy_slots is 3. A limit of 0 leaves
  // the restraint to the semaphore, if one is active.
  if (run::settings.job_slot_limit > 0) {
    while (busy_slots >= run::settings.job_slot_limit) reap_jobs(true, false);
  } else if (platform::sem_active()) {
    obtain_job_token(job, file->name);
  }
  // Counted only after the wait: obtain_job_token takes tokens_held == 0 to mean that the free
  // token is available.
  ++tokens_held;
  if (run::settings.trace) trace_job(file);
  try_start_job(job);
  if (run::settings.job_slot_limit == 1 || graph::not_parallel) {
    // A deferred job is in state_running too, but has no child to wait for.
    while (file->command_state == graph::state_running) {
      start_deferred_jobs();
      reap_jobs(true, false);
    }
  }
  // try_start_job may have freed the job, so a pointer to its out_record must not outlive this
  // call.
  run::current_output = nullptr;
}

bool try_start_job(job_child* job) {
  graph::file_node* file = job->target_file;
  // The load limit is ignored while nothing runs, so at least one job can proceed; a full process
  // table defers the job regardless.
  if ((busy_slots > 0 && load_limit_reached()) || process_table_full()) {
    graph::set_recipe_state(file, graph::state_running);
    job->next = deferred_jobs;
    deferred_jobs = job;
    return false;
  }
  long long started = job_trace_active ? trace_clock() : 0;
  run_next_command(job);
  switch (file->command_state) {
    case graph::state_running:
      job->next = running_jobs;
      running_jobs = job;
      ++busy_slots;
      if (job_trace_active) trace_job_start(job, started);
      if ((run::settings.debug_mask & run::debug_jobs) != 0) {
        std::printf("Putting child %p (%s) PID %ld%s on the chain.\n", static_cast<void*>(job), file->name,
                    job_pid(job), "");
        std::fflush(stdout);
      }
      break;
    // No command was started and the file is not finished yet, so it counts as a success and is
    // finished here.
    case graph::state_not_started:
      file->remake_status = graph::status_success;
      update::finish_update(file);
      free_job(job);
      break;
    case graph::state_finished:
      // run_next_command finished the file itself (every line left out, or
      // answered or refused); a second finish would touch it twice under -t.
      free_job(job);
      break;
    case graph::state_prereqs_running:
      break;
  }
  return true;
}

void start_deferred_jobs() {
  while (deferred_jobs != nullptr) {
    reap_jobs(false, false);
    job_child* job = deferred_jobs;
    // Unlinked before the retry, because try_start_job puts the job back at the head when it
    // defers it again.
    deferred_jobs = job->next;
    if (!try_start_job(job)) return;
  }
}

bool advance_to_next_command(job_child* job) {
  const graph::recipe* commands = job->target_file->recipe;
  // Text still pending is left alone, so a repeated call skips nothing. With lines "" and "cc
  // a.c", the first call passes over the empty one, leaves next_line at 2 and returns true.
  while (job->pending_text == nullptr || *job->pending_text == '\0') {
    if (job->next_line >= commands->line_count) {
      job->pending_text = nullptr;
      return false;
    }
    job->pending_text = job->expanded_lines[job->next_line++];
  }
  return true;
}

// The job must already be off both chains, since nothing here unlinks it.
void free_job(job_child* job) {
  unwatch_job_targets(job);
  run::close_output(&job->out_record);
  if (tokens_held == 0) {
    run::msg_fatal(nullptr, "INTERNAL: Freeing child %p (%s) but no tokens left!\n", static_cast<void*>(job),
                   job->target_file->name);
  }
  // Must precede the decrement: release_job_token returns a token to the semaphore only while
  // tokens_held is above 1. Going from 2 to 1 gives one back; going from 1 to 0 gives none, as
  // that was the free token.
  release_job_token(job, job->target_file->name);
  --tokens_held;
  // During the interrupt clean-up only the token is returned, and the job's memory stays
  // allocated.
  if (interrupt_in_progress) return;
  unsigned count = job->target_file->recipe->line_count;
  for (unsigned index = 0; index < count; ++index) std::free(job->expanded_lines[index]);
  std::free(job->expanded_lines);
  if (job->env_block != nullptr) vars::free_child_env(job->env_block);
  delete job;
}

}  // namespace exec
