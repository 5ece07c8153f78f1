// The pattern-rule list.  Rules written in makefiles are added here while
// reading; a rule identical to a listed one replaces it or yields to it.
#include "graph/pattern_rules.h"

#include <cstdlib>
#include <cstring>

#include "core/alloc.h"
#include "core/free_list.h"
#include "graph/file_table.h"

namespace graph {

pattern_rule* pattern_rules = nullptr;
pattern_rule* last_pattern_rule = nullptr;
uint64_t pattern_rule_edits = 0;
unsigned num_pattern_rules = 0;
unsigned most_rule_targets = 0;
unsigned most_rule_prereqs = 0;
unsigned longest_rule_prereq = 0;
unsigned longest_suffix = 0;

namespace {

// The name a prerequisite is shown by.
const char* shown_name(const prereq* element) { return element->name ? element->name : element->file->name; }

// Compares the two lists by shown name, position by position, so the same names in another order
// count as different.
bool same_prereqs(const prereq* a, const prereq* b) {
  for (; a && b; a = a->next, b = b->next)
    if (std::strcmp(shown_name(a), shown_name(b)) != 0) return false;
  // Both lists must run out together; "%.c" against "%.c defs.h" leaves one element over and is no
  // match.
  return a == nullptr && b == nullptr;
}

// One of the new rule's target patterns equals every target pattern of `old`.
bool same_targets(const pattern_rule* fresh, const pattern_rule* old) {
  for (unsigned i = 0; i < fresh->pattern_count; ++i) {
    // The scan stops at the first difference, so j reaches pattern_count only when no old pattern
    // differed. New "%.o %.lo" against old "%.o" matches at i = 0 with j = 1.
    unsigned j = 0;
    while (j < old->pattern_count && std::strcmp(fresh->target_patterns[i], old->target_patterns[j]) == 0) ++j;
    if (j == old->pattern_count) return true;
  }
  return false;
}

// Frees the rule with its arrays and prerequisite list; the recipe is shared.
void release_rule(pattern_rule* rule) {
  // Names go first, while the elements holding them still exist. Only names awaiting second
  // expansion are freed here; interned ones belong to the string cache.
  for (prereq* element = rule->prereqs; element; element = element->next)
    if (element->needs_second_expansion) std::free(const_cast<char*>(element->name));
  core::free_list(rule->prereqs);
  std::free(rule->target_patterns);
  std::free(rule->pattern_lengths);
  std::free(rule->after_percent);
  delete rule;
}

// Expects rule->next to be null already, as add_pattern_rule makes it, since the new tail must end
// the list.
void append_rule(pattern_rule* rule) {
  ++pattern_rule_edits;
  if (last_pattern_rule)
    last_pattern_rule->next = rule;
  else
    pattern_rules = rule;
  last_pattern_rule = rule;
}

void unlink_rule(pattern_rule* rule, pattern_rule* previous) {
  ++pattern_rule_edits;
  if (previous)
    previous->next = rule->next;
  else
    pattern_rules = rule->next;
  // Removing the sole rule leaves the tail null, which sends the next append_rule down its
  // empty-list branch.
  if (last_pattern_rule == rule) last_pattern_rule = previous;
}

}  // namespace

// Takes ownership of the rule: after a false return it is already freed, prerequisites included,
// and the caller must not touch it.
bool add_pattern_rule(pattern_rule* rule, bool override_old) {
  rule->is_terminal = false;
  rule->being_tried = false;
  rule->next = nullptr;
  pattern_rule* previous = nullptr;
  for (pattern_rule* old = pattern_rules; old; previous = old, old = old->next) {
    if (!same_targets(rule, old) || !same_prereqs(rule->prereqs, old->prereqs)) continue;
    if (!override_old) {
      release_rule(rule);
      return false;
    }
    // Unlinking reads old->next, so it has to come before the release. The loop must then end,
    // because its step would read the freed rule.
    unlink_rule(old, previous);
    release_rule(old);
    break;
  }
  // A replacement goes to the tail and does not inherit the search position of the rule it
  // replaced.
  append_rule(rule);
  return true;
}

bool make_pattern_rule(const char* const* patterns, const char* const* percents, unsigned count, bool terminal,
                       prereq* prereqs, graph::recipe* recipe, bool override_old) {
  pattern_rule* rule = new pattern_rule();
  rule->target_patterns = static_cast<const char**>(core::alloc_or_die(count * sizeof(char*)));
  rule->pattern_lengths = static_cast<uint32_t*>(core::alloc_or_die(count * sizeof(uint32_t)));
  rule->after_percent = static_cast<const char**>(core::alloc_or_die(count * sizeof(char*)));
  for (unsigned i = 0; i < count; ++i) {
    rule->target_patterns[i] = patterns[i];
    rule->pattern_lengths[i] = static_cast<uint32_t>(std::strlen(patterns[i]));
    // For "lib%.a" the percent is at index 3, so this points at ".a" inside the same interned
    // string.
    rule->after_percent[i] = percents[i] + 1;
  }
  rule->pattern_count = static_cast<uint16_t>(count);
  rule->prereqs = prereqs;
  rule->recipe = recipe;
  if (!add_pattern_rule(rule, override_old)) return false;
  // Set only now because add_pattern_rule clears the flag on entry.
  rule->is_terminal = terminal;
  return true;
}

void reset_pattern_rules_for_tests() {
  while (pattern_rules) {
    pattern_rule* next = pattern_rules->next;
    release_rule(pattern_rules);
    pattern_rules = next;
  }
  last_pattern_rule = nullptr;
  // The counter moves on and is not zeroed, so an index built before the reset sees that the list
  // changed.
  ++pattern_rule_edits;
  num_pattern_rules = most_rule_targets = most_rule_prereqs = longest_rule_prereq = longest_suffix = 0;
}

}  // namespace graph
