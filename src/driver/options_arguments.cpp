// Arguments that are not switches: command-line assignments and goals, and
// the normalising of file names given on the command line.
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/string_cache.h"
#include "driver/options.h"
#include "graph/file_table.h"
#include "vars/tilde.h"
#include "run/messages.h"
#include "run/settings.h"
#include "vars/variables.h"

namespace driver {

namespace {

// Arguments that are not switches are sorted into two lists: assignments go to
// run::command_line_assignments, other text to run::goal_list, and a lone "-" is dropped. Goal
// names pass through command_line_file first, so the goal list, the file table and MAKECMDGOALS
// share one normalised spelling. Assignments are linked at the head, once per variable record, so
// that list runs newest first.
void remember_assignment(vars::var_record* var) {
  for (const run::assignment_link* link = run::command_line_assignments; link != nullptr; link = link->next) {
    if (link->var == var) return;
  }
  run::command_line_assignments = new run::assignment_link{run::command_line_assignments, var};
}

void add_goal(const char* text) {
  graph::file_node* file = graph::file_add(command_line_file(text));
  file->from_command_line = true;
  graph::prereq* goal = new graph::prereq{};
  goal->name = file->name;
  goal->file = file;
  // goal_last makes this an append, so goals keep their command-line order; both pointers must be
  // reset together.
  if (run::goal_last != nullptr) {
    run::goal_last->next = goal;
  } else {
    run::goal_list = goal;
  }
  run::goal_last = goal;

  static const char goals_name[] = "MAKECMDGOALS";
  constexpr size_t goals_length = sizeof goals_name - 1;
  const vars::var_record* old = vars::lookup_var(goals_name, goals_length);
  std::string value;
  if (old != nullptr) {
    // The old value is copied before define_var replaces it; "all" followed by "./clean" gives
    // "all clean".
    value = old->value;
    value += ' ';
  }
  value += file->name;
  vars::define_var(goals_name, goals_length, value.c_str(), vars::origin_default, false, nullptr, nullptr);
}

}  // namespace

void handle_argument(const char* text, bool from_environment) {
  if (std::strcmp(text, "-") == 0) return;
  vars::var_record* var = vars::try_assignment(nullptr, text, vars::origin_command_line, false);
  if (var != nullptr) {
    remember_assignment(var);
    return;
  }
  // Assignments found in the environment have already taken effect above; only goals are refused
  // from there.
  if (from_environment) return;
  add_goal(text);
}

const char* command_line_file(const char* text) {
  if (text[0] == '\0') run::msg_fatal(nullptr, "empty string invalid as file name");
  char* expanded = nullptr;
  if (text[0] == '~') {
    expanded = vars::expand_tilde(text);
    if (expanded != nullptr && expanded[0] != '\0') text = expanded;
  }
  // "./foo", ".//foo" and "././foo" all name foo; "./" alone stays "./".
  while (text[0] == '.' && text[1] == '/') {
    text += 2;
    while (text[0] == '/') ++text;
  }
  const char* name = core::intern_string(text[0] != '\0' ? text : "./");
  // Freed only after interning, because text may still point into the expanded buffer.
  std::free(expanded);
  return name;
}

}  // namespace driver
