// Applying the rule an implicit search found: the file gets the rule's
// recipe, its stem and the accepted prerequisites; intermediate files enter
// the file table with the rules their own searches found; the rule's other
// targets become files this one also makes.
#include <cstdlib>
#include <string>
#include <vector>

#include "core/free_list.h"
#include "core/string_cache.h"
#include "graph/file_table.h"
#include "graph/implicit_search_parts_internal.h"
#include "graph/pattern_rules.h"
#include "vars/variables.h"

namespace graph {

namespace {

bool names_precious_pattern(const char* pattern) {
  const file_node* entry = file_find(pattern);
  return entry != nullptr && entry->is_precious;
}

// The real entry of an intermediate file, taking over what its search found.
file_node* enter_intermediate(const prereq_found& found) {
  file_node* temporary = found.intermediate_entry;
  file_node* real = file_find(found.name);
  if (real != nullptr) {
    // Also needed elsewhere: it must not be deleted as an intermediate.
    real->is_precious = true;
  } else {
    real = file_add(found.name);
  }
  real->prereqs = temporary->prereqs;
  real->recipe = temporary->recipe;
  real->stem = temporary->stem;
  real->vars = temporary->vars;
  real->pattern_vars = temporary->pattern_vars;
  real->pattern_vars_searched = temporary->pattern_vars_searched;
  real->also_makes = temporary->also_makes;
  real->declared_target = true;
  real->is_intermediate = true;
  real->implicit_tried = true;
  if (found.matched_pattern != nullptr && names_precious_pattern(found.matched_pattern))
    real->is_precious = true;
  for (prereq* p = real->prereqs; p != nullptr; p = p->next) {
    if (p->name == nullptr) continue;
    p->file = file_add(p->name);
    p->name = nullptr;
    if (p->change_mark) p->file->implicit_tried = true;
  }
  delete temporary;
  return real;
}

// The accepted prerequisites, in their order, for the front of the file's list.
prereq* found_list(const search_subject& subject, const pattern_rule* rule,
                   const std::vector<prereq_found>& found) {
  prereq* head = nullptr;
  prereq** tail = &head;
  for (const prereq_found& entry : found) {
    prereq* link = new prereq();
    link->order_only = entry.order_only;
    file_node* file = entry.intermediate_entry != nullptr ? enter_intermediate(entry) : nullptr;
    // Inside a chain the names are attached when the chain's top applies.
    if (subject.level > 0) {
      link->name = entry.name;
    } else {
      if (file == nullptr) file = file_find(entry.name);
      link->file = file != nullptr ? file : file_add(entry.name);
    }
    // Files a terminal rule found are taken as they are, not searched for rules.
    if (entry.intermediate_entry == nullptr && rule->is_terminal) {
      if (link->file == nullptr)
        link->change_mark = 1;
      else
        link->file->implicit_tried = true;
    }
    *tail = link;
    tail = &link->next;
  }
  return head;
}

// The rule's other targets: made by the same recipe run.
void add_also_makes(const search_subject& subject, const rule_candidate& candidate, const std::string& stem) {
  const pattern_rule* rule = candidate.rule;
  std::string name;
  for (unsigned i = 0; i < rule->pattern_count; ++i) {
    if (i == candidate.target_index) continue;
    const char* pattern = rule->target_patterns[i];
    const char* suffix = rule->after_percent[i];
    // The directory part goes before the whole name, as it was split off
    // before the whole name was matched: lib/x.tab.c and x%.h give lib/xx.tab.h.
    name.assign(subject.name, candidate.dir_prefixed ? subject.dir_length : 0);
    name.append(pattern, static_cast<size_t>(suffix - 1 - pattern));
    name += stem;
    name += suffix;
    file_node* made = file_add(core::intern_string(name.c_str()));
    made->declared_target = true;
    if (names_precious_pattern(pattern)) made->is_precious = true;
    prereq* link = new prereq();
    link->file = made;
    link->next = subject.file->also_makes;
    subject.file->also_makes = link;
  }
}

}  // namespace

void apply_found_rule(const search_subject& subject, const rule_candidate& candidate, const std::string& stem,
                      const std::vector<prereq_found>& found) {
  file_node* file = subject.file;
  const pattern_rule* rule = candidate.rule;
  const char* target = rule->target_patterns[candidate.target_index];
  // The caller of a nested search reads the pattern that matched from the name.
  if (subject.level > 0) file->name = target;

  prereq* accepted = found_list(subject, rule, found);
  if (accepted != nullptr) {
    prereq* last = accepted;
    while (last->next != nullptr) last = last->next;
    last->next = file->prereqs;
    file->prereqs = accepted;
  }
  std::string full_stem(subject.name, candidate.dir_prefixed ? subject.dir_length : 0);
  full_stem += stem;
  file->stem = core::intern_string(full_stem.c_str());
  file->declared_target = true;
  file->recipe = rule->recipe;
  if (names_precious_pattern(target)) file->is_precious = true;
  add_also_makes(subject, candidate, stem);
}

void discard_temporary(file_node* temporary) {
  core::free_list(temporary->prereqs);
  core::free_list(temporary->also_makes);
  for (vars::chain_link* link : {temporary->vars, temporary->pattern_vars}) {
    if (link == nullptr) continue;
    vars::release_var_set(link->set);
    std::free(link->set);
    std::free(link);
  }
  delete temporary;
}

}  // namespace graph
