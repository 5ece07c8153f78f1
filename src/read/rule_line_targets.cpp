// One explicit target of a rule: single- and double-colon entries, recipe
// replacement with its warnings, static-pattern stems, and the order in
// which a rule's prerequisites join those of earlier rules.
#include "read/rule_line_targets_internal.h"

#include <cstring>
#include <unordered_map>

#include "graph/recipe.h"
#include "graph/file_table.h"
#include "graph/prereq_list.h"
#include "read/rule_line_internal.h"
#include "run/messages.h"

namespace reader {

namespace {

// The last element of a file's prerequisite list, remembered once the file
// has been named by two rules, so that a target named by many rules (".PHONY:
// x" once per target) does not walk its whole list each time.  An entry
// counts only while the file still has the same name and first element.
struct list_end {
  const char* name = nullptr;
  graph::prereq* head = nullptr;
  graph::prereq* tail = nullptr;
};
std::unordered_map<const graph::file_node*, list_end> list_ends;

graph::prereq* last_of(graph::prereq* list) {
  while (list->next) list = list->next;
  return list;
}

// Puts `list` after the file's existing prerequisites.
void append_after(graph::file_node* file, graph::prereq* list) {
  list_end& end = list_ends[file];
  if (end.name != file->name || end.head != file->prereqs) {
    end.name = file->name;
    end.head = file->prereqs;
    end.tail = last_of(file->prereqs);
  }
  end.tail->next = list;
  end.tail = last_of(list);
}

// A rule with a recipe puts its prerequisites first (they are the ones $<
// should see); one without puts them after those already known.
void join_prereqs(graph::file_node* file, graph::prereq* list, bool has_recipe) {
  if (!list) return;
  if (!file->prereqs) {
    file->prereqs = list;
  } else if (has_recipe) {
    graph::prereq* old = file->prereqs;
    last_of(list)->next = old;
    file->prereqs = list;
    auto found = list_ends.find(file);
    if (found != list_ends.end() && found->second.head == old) found->second.head = list;
  } else {
    append_after(file, list);
  }
}

[[noreturn]] void both_colon_kinds(const explicit_rule* rule, const char* name) {
  run::msg_fatal(rule->loc, "target file '%s' has both : and :: entries", name);
}

graph::file_node* enter_double_colon(const explicit_rule* rule, const char* name) {
  const graph::file_node* existing = graph::file_find(name);
  if (existing && existing->declared_target && !existing->double_colon_head) both_colon_kinds(rule, name);
  graph::file_node* file = graph::file_add(name);
  if (!file->double_colon_head) file->double_colon_head = file;
  file->recipe = rule->recipe;
  return file;
}

graph::file_node* enter_single_colon(const explicit_rule* rule, const char* name, bool has_prereqs) {
  graph::file_node* file = graph::file_add(name);
  if (file->double_colon_head) both_colon_kinds(rule, name);
  graph::recipe* made = rule->recipe;
  if (made && file->recipe == made) {
    run::msg_error(rule->loc, "target '%s' given more than once in the same rule", name);
  } else if (made && file->recipe && file->declared_target) {
    run::msg_error(&made->location, "warning: overriding recipe for target '%s'", name);
    run::msg_error(&file->recipe->location, "warning: ignoring old recipe for target '%s'", name);
  }
  if (made) file->recipe = made;
  if (!has_prereqs) {
    // ".DEFAULT:" alone forgets the default recipe; ".SUFFIXES:" alone
    // forgets the known suffixes.
    if (file == graph::default_rule_file) file->recipe = made;
    if (std::strcmp(name, ".SUFFIXES") == 0) {
      graph::prereq* old = file->prereqs;
      file->prereqs = nullptr;
      list_ends.erase(file);
      while (old) {
        graph::prereq* next = old->next;
        graph::prereq_free(old);
        old = next;
      }
    }
  }
  return file;
}

}  // namespace

void record_explicit_target(explicit_rule* rule, const char* name, bool is_last) {
  const char* stem = nullptr;
  bool matches = true;
  if (rule->pattern) {
    stem = static_pattern_stem(name, rule->pattern, rule->percent);
    if (!stem) {
      run::msg_error(rule->loc, "target '%s' doesn't match the target pattern", name);
      matches = false;
    }
  }
  graph::prereq* list = nullptr;
  if (matches && rule->prereqs) {
    if (is_last) {
      list = rule->prereqs;
      rule->prereqs = nullptr;
    } else {
      list = graph::copy_prereq_list(rule->prereqs);
    }
  }
  graph::file_node* file = rule->double_colon ? enter_double_colon(rule, name)
                                              : enter_single_colon(rule, name, list != nullptr);
  file->declared_target = true;
  if (stem) {
    file->stem = stem;
    if (list && list->needs_second_expansion) {
      list->stem = stem;
    } else {
      list = graph::prereqs_enter(list, stem);
    }
  }
  join_prereqs(file, list, rule->recipe != nullptr);
}

void reset_rule_tails_for_tests() { list_ends.clear(); }

}  // namespace reader
