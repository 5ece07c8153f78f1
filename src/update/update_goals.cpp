// Bringing a list of goals up to date: repeated passes over the goals that
// are not finished yet, each pass after reaping one finished child.
#include "update/update_goals.h"

#include "exec/jobs.h"
#include "graph/prereq_list.h"
#include "run/messages.h"
#include "run/run_state.h"
#include "run/settings.h"
#include "update/update_walk.h"

namespace update {

using graph::file_node;
using graph::prereq;

// Works through the goals in repeated passes over a private copy of their list. Each round starts
// deferred jobs, reaps, then visits the goals still listed; a visit runs the goal's chain through
// update_target, folds the results into one shared status and tells whether the goal can leave the
// list. pass_mark has to flip between complete passes, or entries considered in one pass would
// still count as considered in the next. recipes_started is compared before and after an update to
// learn whether it started a recipe.
bool pass_mark = false;
unsigned recipes_started = 0;

namespace {

struct saved_modes {
  bool touch;
  bool question;
  bool just_print;
};

// Visits every entry of the goal's chain once; true when the goal is finished.
bool visit_goal(prereq* goal, const saved_modes& saved, graph::update_status* status, bool* stop) {
  bool any_not_updated = false;
  for (file_node* entry = chain_head(goal->file); entry != nullptr; entry = entry->chain_next) {
    entry->missing_ok = goal->missing_ok;
    entry = graph::follow_renames(entry);
    if (run::remaking_makefiles) {
      // While makefiles are remade, just the entries named on the command line get the saved
      // modes; for others all three are off. update_goals puts the saved values back at the end.
      bool restore = entry->from_command_line;
      run::settings.touch = restore && saved.touch;
      run::settings.question = restore && saved.question;
      run::settings.just_print = restore && saved.just_print;
    }
    unsigned started_before = recipes_started;
    graph::update_status result = update_target(entry, run::remaking_makefiles ? 1 : 0);
    entry = graph::follow_renames(entry);
    // The mark outlives the pass: a count going from 4 to 5 in the first pass still matters when
    // the entry finishes in a later one.
    if (recipes_started > started_before) goal->change_mark = 1;

    // A status that has reached status_question is not replaced, so a later success cannot hide
    // it.
    if ((result != graph::status_success || entry->was_updated) && *status < graph::status_question) {
      if (entry->remake_status != graph::status_success) {
        *status = entry->remake_status;
        *stop = run::settings.question && !run::settings.keep_going && !run::remaking_makefiles;
      } else {
        graph::timestamp now = current_mtime(entry, !run::remaking_makefiles);
        // A recipe that ran but left the file's time unchanged does not turn the status into
        // success.
        if (entry->was_updated && goal->change_mark && now != entry->mtime_before_remake) {
          if (!run::remaking_makefiles || (!run::settings.just_print && !run::settings.question)) {
            *status = graph::status_success;
          }
          if (run::remaking_makefiles && entry->missing_ok) *stop = true;
        }
      }
    }
    // One unfinished entry keeps the whole goal listed for another pass.
    if (!entry->was_updated) any_not_updated = true;
    entry->missing_ok = false;
    if (*stop) break;
  }
  return *stop || !any_not_updated;
}

void report_finished_goal(prereq* goal) {
  if (run::remaking_makefiles || run::settings.silent || run::settings.question) return;
  file_node* file = graph::follow_renames(goal->file);
  if (file->remake_status != graph::status_success || goal->change_mark) return;
  if (file->is_phony || file->recipe == nullptr) {
    run::msg_info(true, "Nothing to be done for '%s'.", file->name);
  } else {
    run::msg_info(true, "'%s' is up to date.", file->name);
  }
}

}  // namespace

graph::update_status update_goals(prereq* goals) {
  saved_modes saved{run::settings.touch, run::settings.question, run::settings.just_print};
  graph::update_status status = graph::status_none;
  // Finished goals are deleted from this copy, so the caller's list stays intact.
  prereq* todo = graph::copy_prereq_list(goals);
  for (prereq* goal = todo; goal != nullptr; goal = goal->next) goal->change_mark = 0;
  pass_mark = true;

  while (todo != nullptr) {
    exec::start_deferred_jobs();
    exec::reap_jobs(true, false);
    prereq* previous = nullptr;
    prereq* goal = todo;
    while (goal != nullptr) {
      bool stop = false;
      if (!visit_goal(goal, saved, &status, &stop)) {
        previous = goal;
        goal = goal->next;
        continue;
      }
      report_finished_goal(goal);
      prereq* next = goal->next;
      if (previous == nullptr) {
        todo = next;
      } else {
        previous->next = next;
      }
      delete goal;
      goal = next;
      // Ends this pass early; goals left in the list are visited in the next round, under the same
      // pass_mark unless this was the last goal.
      if (stop) break;
    }
    if (goal == nullptr) {
      pass_mark = !pass_mark;
      note_walk_change();
    }
  }

  if (run::remaking_makefiles) {
    run::settings.touch = saved.touch;
    run::settings.question = saved.question;
    run::settings.just_print = saved.just_print;
  }
  return status;
}

}  // namespace update
