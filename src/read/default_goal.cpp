// The default goal is the first target of the first rule that names one
// worth making: not a special target such as .PHONY, not a suffix rule such
// as .c.o, not a pattern.
#include "read/default_goal_internal.h"

#include <cstring>

#include "graph/file_table.h"
#include "vars/variables.h"

namespace reader {

namespace {

const char* shown_name(const graph::prereq* element) {
  return element->name ? element->name : element->file->name;
}

// True when `name` is a known suffix that does not start with '.', or one
// known suffix followed by another.  Every rule's first target is asked
// until the goal is found, so the pairs are not formed: only a suffix that
// begins the name can be the first of one.
bool names_suffix(const char* name) {
  const graph::file_node* suffixes = graph::file_find(".SUFFIXES");
  if (!suffixes) return false;
  for (const graph::prereq* s = suffixes->prereqs; s; s = s->next) {
    const char* suffix = shown_name(s);
    if (suffix[0] != '.' && std::strcmp(name, suffix) == 0) return true;
  }
  for (const graph::prereq* first = suffixes->prereqs; first; first = first->next) {
    const char* head = shown_name(first);
    const size_t length = std::strlen(head);
    if (std::strncmp(name, head, length) != 0) continue;
    for (const graph::prereq* s = suffixes->prereqs; s; s = s->next)
      if (std::strcmp(name + length, shown_name(s)) == 0) return true;
  }
  return false;
}

}  // namespace

bool passed_over_as_default_goal(const char* name) {
  if (name[0] == '.' && !std::strchr(name, '/') && !std::strchr(name, '\\')) return true;
  return names_suffix(name);
}

void choose_default_goal(const graph::prereq* targets) {
  static const char goal_var[] = ".DEFAULT_GOAL";
  const size_t goal_length = sizeof goal_var - 1;
  const vars::var_record* goal = vars::lookup_var_in_set(goal_var, goal_length, &vars::global_set);
  if (goal && goal->value && goal->value[0] != '\0') return;
  for (const graph::prereq* target = targets; target; target = target->next) {
    const char* name = target->name;
    if (std::strchr(name, '%')) return;
    if (passed_over_as_default_goal(name)) continue;
    vars::define_var(goal_var, goal_length, name, vars::origin_file, false, &vars::global_set, nullptr);
    return;
  }
}

}  // namespace reader
