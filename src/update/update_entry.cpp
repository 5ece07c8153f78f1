// Updating one file: every entry of its double-colon chain, and for one entry
// its prerequisites, the decision whether it must be remade, and the start
// of its remaking.
#include <cstdio>
#include <cstring>

#include "run/messages.h"
#include "run/run_state.h"
#include "run/settings.h"
#include "update/update_walk.h"

namespace update {

using graph::file_node;
using graph::prereq;
using graph::timestamp;

namespace {

// update_intermediates stores the opposite value in considered_mark to make a file count as not
// yet considered.
bool marked_this_pass(const file_node* file) { return file->considered_mark == pass_mark; }

// The state an entry's walk carries between its steps.
struct entry_walk {
  // Replaced by the entry it was renamed to once the time look-up in update_entry has run.
  file_node* file;
  unsigned inner;  // depth of the prerequisites' messages and calls
  timestamp target_time;
  bool remake_needed;
  // Stays true once set: from then on no change marks are computed, because update_entry puts the
  // file off and walks the lists again on a later call.
  bool prereqs_running = false;
  // The highest status any prerequisite gave so far; the walks only ever raise it.
  graph::update_status prereq_status = graph::status_success;
};

// Brings each prerequisite of one list up to date, dropping circular ones.
void walk_prereq_list(entry_walk& walk, prereq** list) {
  file_node* file = walk.file;
  // Points at the slot holding the current link, so a circular prerequisite can be unlinked in
  // place, the head of the list included.
  prereq** link = list;
  while (*link != nullptr) {
    prereq* p = *link;
    p->file = graph::follow_renames(p->file);
    timestamp before = current_mtime(p->file);
    // Followed a second time because current_mtime may search the directories and key the file
    // under the path it finds.
    p->file = graph::follow_renames(p->file);
    // update_entry sets in_progress on the chain head for as long as it walks prerequisites, so
    // meeting it here means the walk came back to a file it is still inside. With "a: b" and "b:
    // a", starting from a, the link from b to a is the one dropped.
    if (chain_head(p->file)->in_progress) {
      run::msg_error(nullptr, "Circular %s <- %s dependency dropped.", file->name, p->file->name);
      *link = p->next;
      // link is not advanced: its slot already holds the following prerequisite.
      note_walk_change();
      continue;
    }
    set_needed_by(p->file, file);
    // Works on a copy so that an order-only prerequisite can be brought up to date without its
    // verdict reaching remake_needed.
    bool maybe = walk.remake_needed;
    bool saved_missing_ok = p->file->missing_ok;
    // While makefiles are remade, the prerequisite borrows the tolerance for being missing from
    // the file that needs it; the saved value is put back right after the call.
    if (run::remaking_makefiles) p->file->missing_ok = file->missing_ok;
    graph::update_status result = check_prerequisite(p->file, walk.inner, walk.target_time, &maybe);
    if (run::remaking_makefiles) p->file->missing_ok = saved_missing_ok;
    if (result > walk.prereq_status) walk.prereq_status = result;
    if (!p->order_only) walk.remake_needed = maybe;
    p->file = graph::follow_renames(p->file);
    if (chain_is_running(p->file)) walk.prereqs_running = true;
    // Without -k the first failure ends the walk, leaving this prerequisite's change mark and all
    // later prerequisites untouched.
    if (walk.prereq_status != graph::status_success && !run::settings.keep_going) return;
    // Compares the time before and after the update. A prerequisite that was absent before counts
    // as changed even if it is still absent now.
    if (!walk.prereqs_running) p->change_mark = current_mtime(p->file) != before || before == graph::ts_absent;
    link = &p->next;
  }
}

// Intermediate prerequisites are made only once the file must be remade.
void update_intermediates(entry_walk& walk) {
  file_node* file = walk.file;
  for (prereq* p = file->prereqs; p != nullptr; p = p->next) {
    if (!p->file->is_intermediate) continue;
    timestamp before = current_mtime(p->file);
    p->file = graph::follow_renames(p->file);
    set_needed_by(p->file, file);
    bool saved_missing_ok = p->file->missing_ok;
    if (run::remaking_makefiles) p->file->missing_ok = file->missing_ok;
    // Makes the mark stale on purpose: update_target would otherwise prune a file already
    // considered in this pass and never make it.
    p->file->considered_mark = !pass_mark;
    graph::update_status result = update_target(p->file, walk.inner);
    if (run::remaking_makefiles) p->file->missing_ok = saved_missing_ok;
    if (result > walk.prereq_status) walk.prereq_status = result;
    p->file = graph::follow_renames(p->file);
    if (chain_is_running(p->file)) walk.prereqs_running = true;
    if (walk.prereq_status != graph::status_success && !run::settings.keep_going) break;
    if (!walk.prereqs_running) {
      // For a phony file with a recipe every intermediate prerequisite counts as changed, whatever
      // its time.
      p->change_mark = (file->is_phony && file->recipe != nullptr) || current_mtime(p->file) != before;
    }
  }
}

const char* shown_name(const prereq* p) { return p->name != nullptr ? p->name : p->file->name; }

// Marks which prerequisites are newer than the file; true when any of the
// normal ones changed while it was brought up to date.
bool note_changed_prereqs(entry_walk& walk) {
  file_node* file = walk.file;
  bool missing = walk.target_time == graph::ts_absent;
  bool any_changed = false;
  for (prereq* p = file->prereqs; p != nullptr; p = p->next) {
    // The time comes first, since looking it up may rename the file; the link is then moved to the
    // new entry.
    timestamp t = current_mtime(p->file);
    p->file = graph::follow_renames(p->file);
    if (!p->order_only) {
      // A missing intermediate file does not force a remake by itself, while any other missing
      // normal prerequisite does.
      if (t == graph::ts_absent && !p->file->is_intermediate) walk.remake_needed = true;
      // Must be read before the next statement widens the mark from "changed during this update"
      // to "changed or newer". With a target time of 100 and a prerequisite that stayed at 120,
      // any_changed stays false although the mark ends up set.
      any_changed |= p->change_mark != 0;
    }
    p->change_mark |= missing || graph::timestamp_newer(t, walk.target_time);
    // What follows only prints debug messages, and none are given for a missing target.
    if (missing || (run::settings.debug_mask & (run::debug_basic | run::debug_verbose)) == 0) continue;
    if (p->order_only) {
      run::debug_trace(run::debug_verbose, walk.inner, "Prerequisite '%s' is order-only for target '%s'.\n",
                       shown_name(p), file->name);
    } else if (t == graph::ts_absent) {
      run::debug_trace(run::debug_basic, walk.inner, "Prerequisite '%s' of target '%s' does not exist.\n",
                       shown_name(p), file->name);
    } else if (p->change_mark) {
      run::debug_trace(run::debug_basic, walk.inner, "Prerequisite '%s' is newer than target '%s'.\n",
                       shown_name(p), file->name);
    } else {
      run::debug_trace(run::debug_verbose, walk.inner, "Prerequisite '%s' is older than target '%s'.\n",
                       shown_name(p), file->name);
    }
  }
  return any_changed;
}

// Whether the file must be remade, given what its prerequisites did.
bool must_remake(entry_walk& walk, bool any_changed, unsigned depth) {
  file_node* file = walk.file;
  // Such an entry has nothing to be compared with, so it is remade each time, before any other
  // test is made.
  if (file->double_colon_head != nullptr && file->prereqs == nullptr) {
    run::debug_trace(run::debug_basic, depth, "Target '%s' is double-colon and has no prerequisites.\n",
                     file->name);
    return true;
  }
  // This test overrides remake_needed: an existing target without a recipe is left alone even when
  // a prerequisite is newer, as long as none changed during this update.
  if (walk.target_time != graph::ts_absent && file->declared_target && file->recipe == nullptr &&
      !any_changed && !run::force_remake) {
    run::debug_trace(run::debug_verbose, depth, "No recipe for '%s' and no prerequisites actually changed.\n",
                     file->name);
    return false;
  }
  if (!walk.remake_needed && file->recipe != nullptr && run::force_remake) {
    run::debug_trace(run::debug_verbose, depth, "Making '%s' due to always-make flag.\n", file->name);
    return true;
  }
  return walk.remake_needed;
}

// Ends the update of a file that needs no remaking. When the file was found through a directory
// search, name and hname differ, and name is switched to the found path here, for this entry and
// those after it in the chain.
graph::update_status finish_up_to_date(file_node* file, unsigned depth) {
  bool vpath_name = std::strcmp(file->name, file->hname) != 0;
  if ((run::settings.debug_mask & run::debug_verbose) != 0) {
    run::debug_trace(run::debug_verbose, depth, "No need to remake target '%s'", file->name);
    if (vpath_name) std::printf("; using VPATH name '%s'", file->hname);
    std::printf(".\n");
    std::fflush(stdout);
  }
  finish_update(file);
  for (file_node* entry = file; entry != nullptr; entry = entry->chain_next) entry->name = entry->hname;
  return graph::status_success;
}

// Starts the recipe and reports how it went. If it is still running, the success returned is
// provisional: the real status is picked up from remake_status when update_entry meets the file in
// its finished state.
graph::update_status remake(file_node* file, unsigned depth) {
  run::debug_trace(run::debug_basic, depth, "Must remake target '%s'.\n", file->name);
  if (std::strcmp(file->name, file->hname) != 0) {
    run::debug_trace(run::debug_basic, 0, "  Ignoring VPATH name '%s'.\n", file->hname);
    // Keeps lookup_mtime from searching the directories again, so the file is looked for under its
    // own name from now on.
    file->vpath_ignored = true;
  }
  start_remake(file);
  if (file->command_state != graph::state_finished) {
    run::debug_trace(run::debug_verbose, depth, "Recipe of '%s' is being run.\n", file->name);
    return graph::status_success;
  }
  switch (file->remake_status) {
    case graph::status_failed:
      run::debug_trace(run::debug_basic, depth, "Failed to remake target file '%s'.\n", file->name);
      break;
    case graph::status_success:
      run::debug_trace(run::debug_basic, depth, "Successfully remade target file '%s'.\n", file->name);
      break;
    case graph::status_question:
      run::debug_trace(run::debug_basic, depth, "Target file '%s' needs to be remade under -q.\n", file->name);
      break;
    default:
      break;
  }
  // Makes later calls of update_entry answer from remake_status instead of walking the file again.
  file->was_updated = true;
  return file->remake_status;
}

}  // namespace

namespace {

// Carries the arguments and the result of one update_target call through the single pointer that
// walk_on_deep_stack passes on.
struct deep_update {
  file_node* file;
  unsigned depth;
  graph::update_status status;
};

// Re-enters update_target at the same depth; as the walk is now marked as being on the deep stack,
// it does not switch again.
void update_deep(void* raw) {
  deep_update* call = static_cast<deep_update*>(raw);
  call->status = update_target(call->file, call->depth);
}

}  // namespace

// Walks the double-colon chain from its head, whichever entry was passed in. At depth 1023 the
// call stays on the current stack; at 1024 it is handed to the deep stack, unless the walk is
// already there.
graph::update_status update_target(file_node* file, unsigned depth) {
  if (walk_needs_deep_stack(depth)) {
    deep_update call{file, depth, graph::status_success};
    walk_on_deep_stack(update_deep, &call);
    return call.status;
  }
  file_node* head = chain_head(file);
  if (marked_this_pass(head)) {
    // A failure whose message was withheld while the file was allowed to be missing must not be
    // pruned once it is no longer allowed: update_entry still has to report it.
    bool held_message = head->was_updated && head->remake_status > graph::status_none && !head->missing_ok &&
                        head->no_diagnostic;
    if (!held_message) {
      run::debug_trace(run::debug_verbose, depth, "Pruning file '%s'.\n", file->name);
      // A file not finished yet gives success for now; callers learn that it is running from
      // chain_is_running.
      return head->command_state == graph::state_finished ? head->remake_status : graph::status_success;
    }
  }
  graph::update_status status = graph::status_success;
  file_node* entry = head;
  for (; entry != nullptr; entry = entry->chain_next) {
    entry->considered_mark = pass_mark;
    graph::update_status result = update_entry(entry, depth);
    // The update may have renamed the entry, and both the state test and the step to chain_next
    // need the live one.
    entry = graph::follow_renames(entry);
    if (result != graph::status_success && !run::settings.keep_going) return result;
    // A later entry is not started while this one is unfinished. The loop below then begins at
    // this entry, whereas after a complete pass entry is null and that loop does nothing.
    if (entry->command_state == graph::state_running || entry->command_state == graph::state_prereqs_running) {
      status = graph::status_success;
      break;
    }
    if (result > status) status = result;
  }
  if (file->double_colon_head != nullptr) {
    // The entries not reached still get their prerequisites brought up to date.
    for (; entry != nullptr; entry = entry->chain_next) {
      entry->considered_mark = pass_mark;
      for (prereq* p = entry->prereqs; p != nullptr; p = p->next) update_target(p->file, depth + 1);
    }
  }
  return status;
}

// Takes one entry through its whole update: time, recipe, prerequisites, decision, remake. It may
// be called repeatedly for the same file while jobs run, and the state tests at the top decide
// where such a call resumes.
graph::update_status update_entry(file_node* file, unsigned depth) {
  run::debug_trace(run::debug_verbose, depth, "Considering target file '%s'.\n", file->name);
  if (file->was_updated) {
    if (file->remake_status > graph::status_none) {
      run::debug_trace(run::debug_verbose, depth, "Recently tried and failed to update file '%s'.\n",
                       file->name);
      if (file->no_diagnostic && !file->missing_ok) report_no_rule(file);
      return file->remake_status;
    }
    run::debug_trace(run::debug_verbose, depth, "File '%s' was considered already.\n", file->name);
    return graph::status_success;
  }
  switch (file->command_state) {
    case graph::state_not_started:
    // Handled like a fresh start: the prerequisites are walked again to see whether they have
    // finished.
    case graph::state_prereqs_running:
      break;
    case graph::state_running:
      run::debug_trace(run::debug_verbose, depth, "Still updating file '%s'.\n", file->name);
      return graph::status_success;
    case graph::state_finished:
      run::debug_trace(run::debug_verbose, depth, "Finished updating file '%s'.\n", file->name);
      return file->remake_status;
  }

  entry_walk walk{file, depth + 1, 0, false};
  // Remembers that a missing-rule message would be withheld, so that a later call can still give
  // it.
  file->no_diagnostic = file->missing_ok;
  // Set on the chain head so that a cycle through any entry of the chain is noticed. No return may
  // be added before the flag is cleared below.
  chain_head(file)->in_progress = true;
  file_node* first = file;

  walk.target_time = current_mtime(file);
  file = walk.file = graph::follow_renames(file);
  if (walk.target_time == graph::ts_absent) {
    run::debug_trace(run::debug_basic, walk.inner, "File '%s' does not exist.\n", file->name);
    walk.remake_needed = true;
  }
  find_recipe(file, walk.inner, "Using default recipe for '%s'.\n");

  walk_prereq_list(walk, &file->prereqs);
  // The prerequisites of these files are judged against this file's time and count towards the
  // same decision.
  for (prereq* also = file->also_makes; also != nullptr; also = also->next) {
    walk_prereq_list(walk, &also->file->prereqs);
  }
  if (walk.remake_needed || run::force_remake) update_intermediates(walk);

  chain_head(file)->in_progress = false;
  // The flag was set before a possible rename. Left set on the first entry's chain, it would make
  // later dependents drop the file as circular.
  chain_head(first)->in_progress = false;
  run::debug_trace(run::debug_verbose, walk.inner, "Finished prerequisites of target file '%s'.\n", file->name);

  // Tested before the status, so under -k a failed prerequisite is acted on only after the running
  // ones have ended.
  if (walk.prereqs_running) {
    graph::set_recipe_state(file, graph::state_prereqs_running);
    run::debug_trace(run::debug_verbose, depth, "The prerequisites of '%s' are being made.\n", file->name);
    return graph::status_success;
  }
  if (walk.prereq_status != graph::status_success) {
    // The file itself is recorded as failed when the prerequisites gave status_none, while the
    // caller still receives status_none.
    file->remake_status = walk.prereq_status == graph::status_none ? graph::status_failed : walk.prereq_status;
    finish_update(file);
    run::debug_trace(run::debug_verbose, depth, "Giving up on target file '%s'.\n", file->name);
    // Only a file at depth 0 gets this message, so one failure deep in the graph is not repeated
    // for each file above it.
    if (depth == 0 && run::settings.keep_going && !run::settings.just_print && !run::settings.question) {
      run::msg_error(nullptr, "Target '%s' not remade because of errors.", file->name);
    }
    return walk.prereq_status;
  }
  // The wait is over; left in the old state, the file would still count as running in
  // chain_is_running.
  if (file->command_state == graph::state_prereqs_running)
    graph::set_recipe_state(file, graph::state_not_started);

  // Has to run before must_remake, as it may still set remake_needed for a missing prerequisite.
  bool any_changed = note_changed_prereqs(walk);
  if (!must_remake(walk, any_changed, depth)) return finish_up_to_date(file, depth);
  return remake(file, depth);
}

}  // namespace update
