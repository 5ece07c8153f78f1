// Starting a job's commands one after another: flags, echo, the -n, -q and
// -t modes, output synchronisation and the start of the child.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "exec/batch_file.h"
#include "exec/command_line.h"
#include "exec/compile_db.h"
#include "exec/jobs.h"
#include "exec/jobserver.h"
#include "exec/program_name_internal.h"
#include "graph/recipe.h"
#include "exec/unfinished_targets_internal.h"
#include "graph/file_table.h"
#include "platform/child_process.h"
#include "run/messages.h"
#include "run/output.h"
#include "run/settings.h"
#include "update/update_walk.h"
#include "vars/variables.h"

namespace exec {

namespace {

// The recipe prefix that began a continued line is not part of the command.
void remove_prefix_after_newlines(char* text, char prefix) {
  char* out = text;
  for (const char* in = text; *in != '\0'; ++in) {
    // The text is rewritten in place, which works because `out` never gets ahead of `in`. One
    // prefix character goes after each newline; further indentation stays.
    if (*in == prefix && in > text && in[-1] == '\n') continue;
    *out++ = *in;
  }
  *out = '\0';
}

void report_refused_start(char** argv) {
  std::fprintf(stderr, "process_easy() failed to launch process (e=%ld)\n", 6L);
  int count = 0;
  for (char** arg = argv; *arg != nullptr; ++arg, ++count) std::fprintf(stderr, "%s ", *arg);
  std::fprintf(stderr, "\nCounted %d args in failed launch\n", count);
}

// started: a child runs and the reaper takes over; finished: finish_update was already called for
// the file; next: no child runs, go on with what follows.
enum class step { started, finished, next };

// A command that is not run after all has no use for its batch file.
void discard_command(job_child* job, char** argv) {
  free_command_vector(argv);
  remove_job_batch_file(job);
}

// Runs (or echoes, or skips) the command at pending_text.
step run_pending_command(job_child* job) {
  graph::file_node* file = job->target_file;
  graph::recipe* commands = file->recipe;
  // next_line is one past the line in hand, so it must be at least 1 here. A '+' found in the text
  // is written back to this byte below; '@' and '-' are not kept there.
  uint8_t* mode_byte = &commands->line_modes[job->next_line - 1];
  uint8_t flags = static_cast<uint8_t>(*mode_byte | file->recipe_flags);
  job->ignore_failure = (flags & graph::line_ignore_errors) != 0;
  char* text = job->pending_text;
  for (;; ++text) {
    if (*text == '@') {
      flags |= graph::line_silent;
    } else if (*text == '+') {
      flags |= graph::line_recursive;
    } else if (*text == '-') {
      job->ignore_failure = true;
    } else if (*text != ' ' && *text != '\t') {
      break;
    }
  }
  *mode_byte |= flags & graph::line_recursive;
  bool recursive = (flags & graph::line_recursive) != 0;
  remove_prefix_after_newlines(text, commands->prefix_char);

  char* next = nullptr;
  char** argv = make_command_vector(text, &next, file, flags, &job->batch_file);
  // Cutting the text here limits the echo to this command. pending_text moves on before the
  // returns below, so none of them leaves the job at a command already dealt with.
  if (next != nullptr) {
    *next = '\0';
    job->pending_text = next + 1;
  } else {
    job->pending_text = nullptr;
  }
  if (argv == nullptr) return step::next;
  // Under -q the first command that is not recursive settles the answer, and the rest of the
  // recipe is left out.
  if (run::settings.question && !recursive) {
    discard_command(job, argv);
    file->remake_status = graph::status_question;
    update::finish_update(file);
    return step::finished;
  }
  if (run::settings.touch && !recursive) {
    discard_command(job, argv);
    return step::next;
  }
  record_compile_commands(argv, text, file);

  bool synchronised = run::settings.sync_mode != run::sync_type::none &&
                      (run::settings.sync_mode == run::sync_type::recurse || !recursive);
  run::current_output = synchronised ? &job->out_record : nullptr;
  // An unsynchronised command writes straight out, so what was collected before it has to go
  // first.
  if (!synchronised) run::flush_collected_output(&job->out_record);
  if (run::settings.just_print || run::settings.trace ||
      ((flags & graph::line_silent) == 0 && !run::settings.silent)) {
    run::msg_info(false, "%s", text);
  }
  ++update::recipes_started;
  if (is_no_op_command(argv) || (run::settings.just_print && !recursive)) {
    discard_command(job, argv);
    run::current_output = nullptr;
    return step::next;
  }

  run::begin_output();
  // Text still in the stdio buffers could otherwise come out after the child's.
  std::fflush(stdout);
  std::fflush(stderr);
  // delete_job_targets does nothing while this is set, so it is cleared for each command about to
  // start.
  job->targets_deleted = false;
  if (job->env_block == nullptr) job->env_block = vars::build_child_env(file);
  prepare_program_name(argv[0]);
  vars::sync_process_path();
  int out_fd = -1;
  int err_fd = -1;
  if (synchronised && job->out_record.out_fd >= 0 && job->out_record.err_fd >= 0) {
    out_fd = job->out_record.out_fd;
    err_fd = job->out_record.err_fd;
  }
  // Done before the start, so that a last-resort clean-up already knows the targets when the child
  // begins to change them.
  watch_job_targets(job);
  pool_loan loan;
  char** env = recursive ? lend_pool(job->env_block, &loan) : job->env_block;
  platform::process_record* process = platform::start_process(argv, env, out_fd, err_fd);
  end_pool_loan(&loan);
  if (process == nullptr) {
    // Reads argv, so it comes before the vector is freed.
    report_refused_start(argv);
    discard_command(job, argv);
    file->remake_status = graph::status_failed;
    update::finish_update(file);
    run::current_output = nullptr;
    return step::finished;
  }
  free_command_vector(argv);
  job->process = process;
  count_started_process();
  // settle_job looks for this state to tell that the job goes on with another child.
  graph::set_recipe_state(file, graph::state_running);
  run::current_output = nullptr;
  return step::started;
}

}  // namespace

void remove_job_batch_file(job_child* job) {
  if (job->batch_file.empty()) return;
  bool debug = (run::settings.debug_mask & run::debug_jobs) != 0;
  if (debug) std::printf("Cleaning up temp batch file %s\n", job->batch_file.c_str());
  int error = delete_batch_file(job->batch_file);
  if (debug && error != 0)
    std::printf("Cleaning up temp batch file %s failed (%d)\n", job->batch_file.c_str(), error);
  if (debug) std::fflush(stdout);
  // An empty name stands for no batch file, so a second call does nothing.
  job->batch_file.clear();
}

void run_next_command(job_child* job) {
  for (;;) {
    if (job->pending_text != nullptr && run_pending_command(job) != step::next) return;
    if (!advance_to_next_command(job)) break;
  }
  // Reached when the recipe ran out without a child to wait for, as under -t or with only no-op
  // commands left; the file is finished here because no child is left whose end would do it.
  graph::file_node* file = job->target_file;
  graph::set_recipe_state(file, graph::state_running);
  file->remake_status = graph::status_success;
  update::finish_update(file);
}

}  // namespace exec
