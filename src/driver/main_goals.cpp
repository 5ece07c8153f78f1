// The goals: from the command line, else the default goal; their update and
// the final status.
#include <string>

#include "core/char_class.h"
#include "driver/driver.h"
#include "driver/main_steps.h"
#include "driver/options.h"
#include "graph/file_table.h"
#include "graph/name_list.h"
#include "run/messages.h"
#include "run/run_state.h"
#include "run/settings.h"
#include "update/update_goals.h"
#include "vars/expand.h"
#include "vars/variables.h"

namespace driver {

namespace {

// Tries the whole text as one known file name before splitting it, so a known name that contains a
// space still works. Null means no default: variable unset, text empty, or nothing but separators.
graph::file_node* default_goal_file() {
  if (default_goal_var == nullptr) return nullptr;
  // A recursive variable still holds unexpanded references; a simple one was expanded when it was
  // set.
  std::string text = default_goal_var->recursive ? vars::expand_text(default_goal_var->value)
                                                 : default_goal_var->value;
  if (text.empty()) return nullptr;
  if (graph::file_node* file = graph::file_find(text.c_str())) return file;
  char* cursor = text.data();
  graph::prereq* names = graph::parse_name_list_of<graph::prereq>(&cursor, core::cc_nul, nullptr, 0);
  if (names == nullptr) return nullptr;
  // With the text "a b", and no file known by that whole name, the list has two entries and the
  // run ends here.
  if (names->next != nullptr) run::msg_fatal(nullptr, ".DEFAULT_GOAL contains more than one target");
  graph::file_node* file = graph::file_add(names->name);
  delete names;
  return file;
}

}  // namespace

// Goals already in the list win. Both messages are fatal, so past them file is not null.
void choose_default_goal() {
  if (run::goal_list != nullptr) return;
  graph::file_node* file = default_goal_file();
  if (file == nullptr) {
    if (run::makefile_list == nullptr) run::msg_fatal(nullptr, "No targets specified and no makefile found");
    run::msg_fatal(nullptr, "No targets");
  }
  run::goal_list = new graph::prereq();
  run::goal_list->file = file;
  run::goal_last = run::goal_list;
}

// A question result gives exit status 1 and a failure 2. Any other result leaves final_status
// alone, so a 2 recorded while the makefiles were remade survives goals that succeed.
void update_the_goals() {
  if (run::settings.debug_mask & run::debug_basic) {
    std::printf("Updating goal targets....\n");
    std::fflush(stdout);
  }
  graph::update_status status = update::update_goals(run::goal_list);
  if (status == graph::status_question) final_status = 1;
  if (status == graph::status_failed) final_status = 2;
  if (run::clock_skew_seen)
    run::msg_error(nullptr, "warning:  Clock skew detected.  Your build may be incomplete.");
}

}  // namespace driver
