// Removal of intermediate files at the end of a run (or on an interrupt):
// files that only existed to make other files are deleted and listed on
// one "rm" line.
#include "graph/intermediate_files.h"

#include <cerrno>
#include <cstdio>

#include "core/hash_table.h"
#include "graph/file_table.h"
#include "platform/process.h"
#include "run/messages.h"
#include "run/settings.h"

namespace graph {

namespace {

struct removal_state {
  bool on_fatal_signal = false;
  bool announced = false;  // "Removing intermediate files..." printed
  bool rm_line = false;    // "rm " printed, the line not yet ended
};

bool is_candidate(const file_node* file) {
  return file->is_intermediate && (file->missing_ok || !file->is_precious) && !file->is_secondary &&
         !file->from_command_line;
}

void report_removal(removal_state* state, const file_node* file) {
  if (state->on_fatal_signal) {
    run::msg_error(nullptr, "*** Deleting intermediate file '%s'", file->name);
    return;
  }
  if (!state->announced && (run::settings.debug_mask & run::debug_basic) != 0) {
    std::fputs("Removing intermediate files...\n", stdout);
    std::fflush(stdout);
    state->announced = true;
  }
  if (run::settings.silent) return;
  std::fputs(state->rm_line ? " " : "rm ", stdout);
  state->rm_line = true;
  std::fputs(file->name, stdout);
  std::fflush(stdout);
}

void remove_one(void* item, void* arg) {
  const file_node* file = static_cast<const file_node*>(item);
  removal_state* state = static_cast<removal_state*>(arg);
  // A file whose update never began cannot have been made by this run.
  if (!is_candidate(file) || file->remake_status == status_none) return;
  int failure = 0;
  if (!run::settings.just_print && platform::remove_file(file->name) != 0) {
    failure = errno;
    if (failure == ENOENT) return;
  }
  if (file->missing_ok) return;
  report_removal(state, file);
  if (failure != 0) {
    errno = failure;
    run::msg_perror("unlink: ", file->name);
  }
}

}  // namespace

void remove_intermediate_files(bool on_fatal_signal) {
  if (run::settings.question || run::settings.touch || all_files_secondary) return;
  if (on_fatal_signal && run::settings.just_print) return;
  removal_state state;
  state.on_fatal_signal = on_fatal_signal;
  core::ht_visit_with(&file_table, remove_one, &state);
  if (state.rm_line && !on_fatal_signal) {
    std::fputs("\n", stdout);
    std::fflush(stdout);
  }
}

}  // namespace graph
