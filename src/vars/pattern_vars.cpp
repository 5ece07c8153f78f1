// Pattern-specific variables: the list of %-pattern assignments, kept in
// ascending pattern length, matched against a file name and applied to the
// file's pattern scope.
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/alloc.h"
#include "graph/file_table.h"
#include "vars/var_internal.h"
#include "vars/variables.h"

namespace vars {

pattern_assignment* pattern_assignments = nullptr;
pattern_assignment* pattern_tail[pattern_tail_slots];

namespace {

// The last entry whose pattern is at most `length` bytes, or null.
pattern_assignment* insertion_point(size_t length) {
  if (length < pattern_tail_slots) {
    // Entries are ascending, so the last one of the longest length at or
    // below `length` is the answer; a length of 256 or more never comes before.
    for (size_t l = length + 1; l-- > 0;) {
      if (pattern_tail[l]) return pattern_tail[l];
    }
    return nullptr;
  }
  pattern_assignment* last = nullptr;
  for (pattern_assignment* p = pattern_assignments; p && p->pattern_length <= length; p = p->next) last = p;
  return last;
}

bool pattern_matches(const pattern_assignment* entry, const char* target, size_t target_length) {
  size_t prefix = static_cast<size_t>(entry->after_percent - 1 - entry->pattern);
  size_t suffix = entry->pattern_length - prefix - 1;
  // The % must stand for at least one byte: %.o does not match ".o".
  if (target_length < entry->pattern_length) return false;
  return std::memcmp(target, entry->pattern, prefix) == 0 &&
         std::memcmp(target + target_length - suffix, entry->after_percent, suffix) == 0;
}

// Applies one matching template in the pattern scope (current_scope).
void apply_template(const var_record* templ) {
  var_set* set = current_scope->set;
  var_record* var;
  if (templ->flavor == flavor_simple) {
    var = define_var(templ->name, templ->name_length, templ->value, templ->origin, false, set,
                     &templ->defined_at);
  } else {
    var = assign_var(&templ->defined_at, templ->name, templ->value, templ->origin, templ->flavor, true);
  }
  // A ?= that found the name elsewhere returns that other record; the
  // template's private and export settings belong to the pattern scope only.
  if (lookup_var_in_set(var->name, var->name_length, set) != var) return;
  var->target_scoped = templ->target_scoped;
  var->export_setting = templ->export_setting;
  var->is_private = templ->is_private;
}

}  // namespace

void reset_pattern_assignments() {
  while (pattern_assignments) {
    pattern_assignment* entry = pattern_assignments;
    pattern_assignments = entry->next;
    std::free(const_cast<char*>(entry->pattern));
    std::free(entry->template_var.name);
    std::free(entry->template_var.value);
    std::free(entry);
  }
  for (pattern_assignment*& tail : pattern_tail) tail = nullptr;
}

pattern_assignment* add_pattern_assignment(const char* pattern, const char* percent) {
  pattern_assignment* entry = new (core::alloc_or_die(sizeof(pattern_assignment))) pattern_assignment{};
  char* copy = core::strdup_or_die(pattern);
  entry->pattern = copy;
  entry->after_percent = copy + (percent - pattern) + 1;
  entry->pattern_length = std::strlen(copy);
  pattern_assignment* previous = insertion_point(entry->pattern_length);
  if (previous) {
    entry->next = previous->next;
    previous->next = entry;
  } else {
    entry->next = pattern_assignments;
    pattern_assignments = entry;
  }
  if (entry->pattern_length < pattern_tail_slots) pattern_tail[entry->pattern_length] = entry;
  return entry;
}

pattern_assignment* next_matching_assignment(const pattern_assignment* previous, const char* target) {
  size_t target_length = std::strlen(target);
  pattern_assignment* entry = previous ? previous->next : pattern_assignments;
  for (; entry; entry = entry->next) {
    if (pattern_matches(entry, target, target_length)) return entry;
  }
  return nullptr;
}

void apply_pattern_assignments(graph::file_node* file) {
  file->pattern_vars_searched = true;
  pattern_assignment* entry = next_matching_assignment(nullptr, file->name);
  if (!entry) return;
  // While the templates are applied the scope already inherits what the
  // file inherits, so a ?= sees the variables defined outside.
  chain_link* link = new (core::alloc_or_die(sizeof(chain_link)))
      chain_link{file->vars->next, new_var_set(pattern_set_size), file->vars->next_is_inherited};
  file->pattern_vars = link;
  note_scope_change();  // the file's chain gains a link that lookups may have passed
  current_scope_guard scope(link);
  for (; entry; entry = next_matching_assignment(entry, file->name)) apply_template(&entry->template_var);
}

}  // namespace vars
