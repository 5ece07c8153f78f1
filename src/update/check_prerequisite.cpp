// Bringing one prerequisite up to date.  An intermediate file that does not
// exist is looked through: its own prerequisites decide for the dependent.
#include "run/messages.h"
#include "run/settings.h"
#include "update/update_walk.h"

namespace update {

using graph::file_node;
using graph::prereq;
using graph::timestamp;

namespace {

int look_through(file_node* file, unsigned depth, timestamp dependent_time, bool* must_remake) {
  if (file->command_state != graph::state_running) {
    if (file->command_state == graph::state_prereqs_running) file->considered_mark = pass_mark == 0;
    graph::set_recipe_state(file, graph::state_not_started);
  }
  int status = graph::status_success;
  bool deps_running = false;
  prereq** link = &file->prereqs;
  while (*link != nullptr) {
    prereq* p = *link;
    if (chain_head(p->file)->in_progress) {
      run::msg_error(nullptr, "Circular %s <- %s dependency dropped.", file->name, p->file->name);
      *link = p->next;
      graph::prereq_free(p);
      continue;
    }
    p->file->needed_by = file;
    bool maybe = *must_remake;
    int result = check_prerequisite(p->file, depth, dependent_time, &maybe);
    if (result > status) status = result;
    if (!p->order_only) *must_remake = maybe;
    p->file = graph::follow_renames(p->file);
    if (status != graph::status_success && !run::opt_keep_going) break;
    if (p->file->command_state == graph::state_running || p->file->command_state == graph::state_prereqs_running) {
      deps_running = true;
    }
    link = &p->next;
  }
  if (deps_running) graph::set_recipe_state(file, graph::state_prereqs_running);
  return status;
}

}  // namespace

int check_prerequisite(file_node* file, unsigned depth, timestamp dependent_time, bool* must_remake) {
  unsigned inner = depth + 1;
  file_node* first = file;
  chain_head(file)->in_progress = true;
  int status = graph::status_success;

  if (file->is_phony || !file->is_intermediate) {
    status = update_target(file, inner);
    file = graph::follow_renames(file);
    timestamp t = current_mtime(file);
    if (t == graph::ts_absent || graph::timestamp_newer(t, dependent_time)) *must_remake = true;
  } else {
    find_recipe(file, inner, "Using default commands for '%s'.\n");
    file = graph::follow_renames(file);
    timestamp t = current_mtime(file);
    if (t != graph::ts_absent && graph::timestamp_newer(t, dependent_time)) {
      *must_remake = true;
    } else {
      status = look_through(file, inner, dependent_time, must_remake);
    }
  }

  chain_head(file)->in_progress = false;
  chain_head(first)->in_progress = false;
  return status;
}

}  // namespace update
