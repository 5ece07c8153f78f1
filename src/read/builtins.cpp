// Installing and removing the built-ins: the suffix list and suffix rules
// and the variables before any makefile is read, the pattern rules after.
#include "read/builtins.h"

#include <cstring>
#include <string>

#include "core/alloc.h"
#include "core/string_cache.h"
#include "graph/recipe.h"
#include "graph/file_table.h"
#include "graph/pattern_rules.h"
#include "platform/paths.h"
#include "read/builtin_tables_internal.h"
#include "graph/name_list.h"
#include "run/settings.h"
#include "vars/variables.h"

namespace reader {

namespace {

const char* value_of(const builtin_var& entry) {
  // A null value marks an entry whose text depends on the platform and is asked for at definition
  // time.
  return entry.value != nullptr ? entry.value : platform::default_lib_patterns();
}

}  // namespace

void define_builtin_suffixes() {
  graph::file_node* suffixes = graph::file_add(core::intern_string(".SUFFIXES"));
  suffixes->is_builtin = true;
  if (run::settings.no_builtin_rules) {
    // Without built-in rules .SUFFIXES still exists as a built-in entry, but gets no prerequisites
    // here, and SUFFIXES is defined as empty. The 8 is the length of the name.
    vars::define_var("SUFFIXES", 8, "", vars::origin_default, false, nullptr, nullptr);
    return;
  }
  // The parser advances a mutable cursor, so it is given a copy and the constant list stays as it
  // is for the definition of SUFFIXES below.
  std::string text = builtin_suffix_list;
  char* cursor = text.data();
  graph::prereq* list = graph::parse_name_list_of<graph::prereq>(&cursor, 0, nullptr, 0);
  suffixes->prereqs = graph::prereqs_enter(list, nullptr);
  for (graph::prereq* p = suffixes->prereqs; p != nullptr; p = p->next) p->file->is_builtin = true;
  vars::define_var("SUFFIXES", 8, builtin_suffix_list, vars::origin_default, false, nullptr, nullptr);
}

void install_builtin_suffix_rules() {
  if (run::settings.no_builtin_rules) return;
  for (const builtin_suffix_rule* rule = builtin_suffix_rules; rule->target != nullptr; ++rule) {
    graph::file_node* file = graph::file_add(core::intern_string(rule->target));
    graph::recipe* made = new graph::recipe();
    // The recipe gets its own heap copy of the text, apart from the constant table.
    made->text = core::strdup_or_die(rule->recipe_text);
    made->prefix_char = '\t';
    // This replaces any recipe the entry already has, so it must run before makefiles are read, or
    // a rule of the same name would lose its recipe.
    file->recipe = made;
    file->is_builtin = true;
  }
}

void define_builtin_vars() {
  if (run::settings.no_builtin_variables) return;
  for (const builtin_var* entry = builtin_vars; entry->name != nullptr; ++entry) {
    vars::define_var(entry->name, std::strlen(entry->name), value_of(*entry), vars::origin_default, true,
                     nullptr, nullptr);
  }
}

void undefine_builtin_vars() {
  // The settings are not tested here, since this undoes definitions made before
  // no_builtin_variables was turned on. It passes the same origin that define_builtin_vars used.
  for (const builtin_var* entry = builtin_vars; entry->name != nullptr; ++entry)
    vars::undefine_var(entry->name, std::strlen(entry->name), vars::origin_default, nullptr);
}

void install_builtin_pattern_rules() {
  if (run::settings.no_builtin_rules) return;
  for (const builtin_pattern* rule = builtin_patterns; rule->target != nullptr; ++rule)
    graph::install_builtin_pattern(rule->target, rule->prereqs, rule->recipe_text, false);
  // Both tables have the same layout; only the final argument marks these patterns as terminal.
  for (const builtin_pattern* rule = builtin_terminal_patterns; rule->target != nullptr; ++rule)
    graph::install_builtin_pattern(rule->target, rule->prereqs, rule->recipe_text, true);
}

}  // namespace reader
