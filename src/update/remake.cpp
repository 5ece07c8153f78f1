// Starting and finishing the remaking of a file, and the missing-rule
// diagnostic.
#include <cstring>

#include "exec/execute_recipe.h"
#include "graph/recipe.h"
#include "run/messages.h"
#include "run/run_state.h"
#include "run/settings.h"
#include "update/lookup_mtime.h"
#include "update/touch_target_internal.h"
#include "update/update_walk.h"

namespace update {

using graph::file_node;

namespace {

// Lines up to and including the last line that is not recursive.
unsigned lines_before_recursive_tail(const graph::recipe* recipe) {
  // A split recipe is counted from its end, skipping recursive lines: modes plain, recursive,
  // plain, recursive give 3, because a recursive line in the middle still counts. Zero means no
  // line at all or recursive lines only.
  if (recipe->cmd_lines != nullptr) {
    unsigned count = recipe->line_count;
    while (count > 0 && (recipe->line_modes[count - 1] & graph::line_recursive) != 0) --count;
    return count;
  }
  // An unsplit recipe has no line modes to look at, so any non-empty text counts as one line.
  return recipe->text != nullptr && recipe->text[0] != '\0' ? 1 : 0;
}

// The has_recursive_line test keeps a split recipe with no lines out, since its count is 0 as
// well.
bool all_lines_recursive(const graph::recipe* recipe) {
  return recipe->cmd_lines != nullptr && recipe->has_recursive_line && lines_before_recursive_tail(recipe) == 0;
}

}  // namespace

void start_remake(file_node* file) {
  note_walk_change();
  if (file->recipe == nullptr) {
    // With nothing to run, a phony or declared target succeeds as it is; any other file has no way
    // to come into being and fails.
    if (file->is_phony || file->declared_target) {
      file->remake_status = graph::status_success;
    } else {
      // A makefile that may be missing still fails here, only silently; update_entry can print the
      // message later if the file turns out to be required.
      if (!(run::remaking_makefiles && file->missing_ok)) report_no_rule(file);
      file->remake_status = graph::status_failed;
    }
    finish_update(file);
    return;
  }
  graph::split_recipe(file->recipe);
  // Under -t a recipe with a recursive line is still executed. Otherwise nothing runs, and
  // finish_update does the touching, which it does only when it finds status_success already set.
  if (!run::settings.touch || file->recipe->has_recursive_line) {
    exec::execute_recipe(file);
    return;
  }
  file->remake_status = graph::status_success;
  finish_update(file);
}

void finish_update(file_node* file) {
  note_walk_change();
  // Read before the state is overwritten: the new time and the files of also_makes both depend on
  // whether a recipe was running.
  bool was_running = file->command_state == graph::state_running;
  file->command_state = graph::state_finished;
  file->was_updated = true;

  bool touched = false;
  if (run::settings.touch && file->remake_status == graph::status_success) {
    if (file->recipe != nullptr && all_lines_recursive(file->recipe)) {
      // Only recursive lines: they ran, nothing is touched.
    } else if (file->is_phony) {
      // Keeps status_success.
    } else if (file->recipe != nullptr) {
      // A recipe mixing recursive and plain lines gets here too, after it ran. A failed touch
      // replaces the success.
      file->remake_status = touch_target(file);
      ++recipes_started;
      touched = true;
    }
  }
  // Keeps the first time recorded, and has to come before known_mtime is replaced below.
  if (file->mtime_before_remake == graph::ts_unknown) file->mtime_before_remake = file->known_mtime;

  if ((was_running && !file->is_phony) || touched) {
    unsigned lines = 0;
    if ((run::settings.question || run::settings.just_print || run::settings.touch) &&
        file->recipe != nullptr) {
      lines = lines_before_recursive_tail(file->recipe);
    } else if (file->declared_target && file->recipe == nullptr) {
      lines = 1;
    }
    // ts_unknown drops the stored time. Under -n, -q or -t a recipe with a line outside its
    // recursive tail gets ts_max instead: under -n, a plain line followed by a recursive one
    // counts 1 and gives ts_max, a lone recursive line counts 0 and gives ts_unknown.
    file->known_mtime = lines == 0 ? graph::ts_unknown : graph::ts_max;
  }

  if (file->double_colon_head != nullptr) {
    graph::timestamp newest = file->known_mtime;
    file_node* entry = file->double_colon_head;
    // An unknown time beats every known one, otherwise the largest wins: 5, 9, 7 give 9, while 5,
    // unknown, 9 give unknown. The loop stops at the first entry not yet updated.
    for (; entry != nullptr && entry->was_updated; entry = entry->chain_next) {
      if (newest != graph::ts_unknown &&
          (entry->known_mtime == graph::ts_unknown || entry->known_mtime > newest)) {
        newest = entry->known_mtime;
      }
    }
    // Null only when the whole chain has been updated; until then each entry keeps its own time.
    if (entry == nullptr) {
      for (entry = file->double_colon_head; entry != nullptr; entry = entry->chain_next)
        entry->known_mtime = newest;
    }
  }

  if (was_running && file->remake_status != graph::status_none) {
    // One run of the recipe made these files too, so they take its outcome and are not remade on
    // their own. Their times are read again under their own names, without directory search.
    for (graph::prereq* also = file->also_makes; also != nullptr; also = also->next) {
      file_node* made = also->file;
      made->command_state = graph::state_finished;
      made->was_updated = true;
      made->remake_status = file->remake_status;
      if (!made->is_phony) lookup_mtime(made, false);
    }
  } else if (file->remake_status == graph::status_none) {
    file->remake_status = graph::status_success;
  }
}

void report_no_rule(file_node* file) {
  // With the message held back, the first failed prerequisite is reported in place of this file,
  // and the recursion carries on down to the one that started the failure.
  if (file->no_diagnostic) {
    for (graph::prereq* p = file->prereqs; p != nullptr; p = p->next) {
      if (p->file->was_updated && p->file->remake_status > graph::status_none) {
        report_no_rule(p->file);
        return;
      }
    }
  }
  bool keep_going = run::settings.keep_going;
  if (file->needed_by != nullptr) {
    if (!keep_going) {
      run::msg_fatal(nullptr, "No rule to make target '%s', needed by '%s'", file->name, file->needed_by->name);
    }
    run::msg_error(nullptr, "*** No rule to make target '%s', needed by '%s'.", file->name,
                   file->needed_by->name);
  } else {
    if (!keep_going) run::msg_fatal(nullptr, "No rule to make target '%s'", file->name);
    run::msg_error(nullptr, "*** No rule to make target '%s'.", file->name);
  }
  // Cleared so that update_entry does not report the same file again.
  file->no_diagnostic = false;
}

}  // namespace update
