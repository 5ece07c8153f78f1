// Bringing one prerequisite up to date.  An intermediate file that does not
// exist is looked through: its own prerequisites decide for the dependent.
//
// A chain of intermediates is looked through again by each link's own update
// (out: c1, c1: c2, ..., each intermediate): without a memory of the last
// look that is quadratic in the chain's length.  A complete, successful look
// is summed up on the file (does anything below not exist, the newest time
// below) and reused while nothing the look depends on has changed.
#include "run/messages.h"
#include "run/settings.h"
#include "update/update_walk.h"

namespace update {

using graph::file_node;
using graph::prereq;
using graph::timestamp;

namespace {

// What a look below one prerequisite found, for its dependent.
struct look_summary {
  bool complete = true;  // every file below was visited, succeeded and is idle
  bool absent = false;   // a file below that decides does not exist
  timestamp newest = graph::ts_unknown;
};

void add_time(look_summary* summary, timestamp t) {
  if (t == graph::ts_absent) {
    summary->absent = true;
  } else if (summary->newest == graph::ts_unknown || t > summary->newest) {
    summary->newest = t;
  }
}

void add_summary(look_summary* into, const look_summary& from) {
  into->complete = into->complete && from.complete;
  into->absent = into->absent || from.absent;
  if (from.newest != graph::ts_unknown) add_time(into, from.newest);
}

// Whether a summary makes a dependent of time `dependent_time` out of date.
// timestamp_newer only grows with its first argument, so the newest time
// answers for every time below.
bool summary_outdates(const look_summary& summary, timestamp dependent_time) {
  return summary.absent ||
         (summary.newest != graph::ts_unknown && graph::timestamp_newer(summary.newest, dependent_time));
}

// Repeated looks print "Pruning file" lines under --debug=v: no reuse then.
bool may_reuse_looks() { return (run::settings.debug_mask & run::debug_verbose) == 0; }

graph::update_status check_below(file_node* file, unsigned depth, timestamp dependent_time, bool* must_remake,
                                 look_summary* summary);

graph::update_status look_through(file_node* file, unsigned depth, timestamp dependent_time, bool* must_remake,
                                  look_summary* summary) {
  if (file->command_state != graph::state_running) {
    if (file->command_state == graph::state_prereqs_running) file->considered_mark = !pass_mark;
    graph::set_recipe_state(file, graph::state_not_started);
  }
  graph::update_status status = graph::status_success;
  bool deps_running = false;
  prereq** link = &file->prereqs;
  while (*link != nullptr) {
    prereq* p = *link;
    if (chain_head(p->file)->in_progress) {
      run::msg_error(nullptr, "Circular %s <- %s dependency dropped.", file->name, p->file->name);
      *link = p->next;
      graph::prereq_free(p);
      note_walk_change();
      continue;
    }
    set_needed_by(p->file, file);
    bool maybe = *must_remake;
    look_summary below;
    graph::update_status result = check_below(p->file, depth, dependent_time, &maybe, &below);
    if (result > status) status = result;
    if (!p->order_only) {
      *must_remake = maybe;
      add_summary(summary, below);
    } else {
      summary->complete = summary->complete && below.complete;
    }
    p->file = graph::follow_renames(p->file);
    if (status != graph::status_success && !run::settings.keep_going) break;
    if (p->file->command_state == graph::state_running ||
        p->file->command_state == graph::state_prereqs_running) {
      deps_running = true;
    }
    link = &p->next;
  }
  if (deps_running) graph::set_recipe_state(file, graph::state_prereqs_running);
  summary->complete = summary->complete && status == graph::status_success && !deps_running;
  return status;
}

// Looks through the intermediate `file`, or reuses the summary of its last
// complete look.
graph::update_status look_through_or_reuse(file_node* file, unsigned depth, timestamp dependent_time,
                                           bool* must_remake, look_summary* summary) {
  uint64_t epoch = walk_epoch();
  bool reuse = may_reuse_looks();
  if (reuse && file->looked_at == epoch && file->command_state == graph::state_not_started) {
    summary->absent = file->looked_absent;
    summary->newest = file->looked_newest;
    if (summary_outdates(*summary, dependent_time)) *must_remake = true;
    return graph::status_success;
  }
  graph::update_status status = look_through(file, depth, dependent_time, must_remake, summary);
  // Something that happened during the look (a remake below) may have changed
  // what it saw first: such a look is not kept.
  if (reuse && summary->complete && walk_epoch() == epoch) {
    file->looked_at = epoch;
    file->looked_absent = summary->absent;
    file->looked_newest = summary->newest;
  }
  return status;
}

struct deep_check {
  file_node* file;
  unsigned depth;
  timestamp dependent_time;
  bool* must_remake;
  look_summary* summary;
  graph::update_status status;
};

void check_deep(void* raw) {
  deep_check* call = static_cast<deep_check*>(raw);
  call->status = check_below(call->file, call->depth, call->dependent_time, call->must_remake, call->summary);
}

graph::update_status check_below(file_node* file, unsigned depth, timestamp dependent_time, bool* must_remake,
                                 look_summary* summary) {
  // A chain of intermediate files is looked through without passing
  // update_target: it needs the deep stack as much.
  if (walk_needs_deep_stack(depth)) {
    deep_check call{file, depth, dependent_time, must_remake, summary, graph::status_success};
    walk_on_deep_stack(check_deep, &call);
    return call.status;
  }
  unsigned inner = depth + 1;
  file_node* first = file;
  chain_head(file)->in_progress = true;
  graph::update_status status = graph::status_success;

  if (file->is_phony || !file->is_intermediate) {
    status = update_target(file, inner);
    file = graph::follow_renames(file);
    timestamp t = current_mtime(file);
    if (t == graph::ts_absent || graph::timestamp_newer(t, dependent_time)) *must_remake = true;
    add_time(summary, t);
    summary->complete = status == graph::status_success && !chain_is_running(file);
  } else {
    find_recipe(file, inner, "Using default commands for '%s'.\n");
    file = graph::follow_renames(file);
    timestamp t = current_mtime(file);
    if (t != graph::ts_absent && graph::timestamp_newer(t, dependent_time)) {
      *must_remake = true;
      add_time(summary, t);
      summary->complete = false;  // what lies below was not looked at
    } else {
      look_summary below;
      status = look_through_or_reuse(file, inner, dependent_time, must_remake, &below);
      // The file's own time decides only when it exists and is newer.
      if (t != graph::ts_absent) add_time(summary, t);
      add_summary(summary, below);
    }
  }

  chain_head(file)->in_progress = false;
  chain_head(first)->in_progress = false;
  return status;
}

}  // namespace

graph::update_status check_prerequisite(file_node* file, unsigned depth, timestamp dependent_time,
                                        bool* must_remake) {
  look_summary summary;
  return check_below(file, depth, dependent_time, must_remake, &summary);
}

}  // namespace update
