// The pattern-rule list.  Rules written in makefiles are added here while
// reading; a rule identical to a listed one replaces it or yields to it.
#include "graph/pattern_rules.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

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

bool same_prereqs(const prereq* a, const prereq* b) {
  for (; a && b; a = a->next, b = b->next) {
    const char* a_name = shown_name(a);
    const char* b_name = shown_name(b);
    if (a_name != b_name && std::strcmp(a_name, b_name) != 0) return false;
  }
  return a == nullptr && b == nullptr;
}

// Frees the rule with its arrays and prerequisite list; the recipe is shared.
void release_rule(pattern_rule* rule) {
  for (prereq* element = rule->prereqs; element; element = element->next)
    if (element->needs_second_expansion) std::free(const_cast<char*>(element->name));
  core::free_list(rule->prereqs);
  std::free(rule->target_patterns);  // the block of all three arrays
  delete rule;
}

// The listed rules whose target patterns are all one text, by that text, in
// list order: only such a rule can be the same as a new one (when one of the
// new rule's target patterns is that text), and looking only there keeps
// adding many rules linear.
std::unordered_map<std::string, std::vector<pattern_rule*>> by_sole_target;

// The text every target pattern of `rule` is, or null when they differ.
const char* sole_target(const pattern_rule* rule) {
  for (unsigned i = 1; i < rule->pattern_count; ++i)
    if (std::strcmp(rule->target_patterns[i], rule->target_patterns[0]) != 0) return nullptr;
  return rule->pattern_count > 0 ? rule->target_patterns[0] : nullptr;
}

// The first listed rule the same as `fresh`: one of whose target patterns
// is every target pattern of it, with the same prerequisites.  Null if none.
pattern_rule* same_rule(const pattern_rule* fresh) {
  pattern_rule* first = nullptr;
  for (unsigned i = 0; i < fresh->pattern_count; ++i) {
    const auto bucket = by_sole_target.find(fresh->target_patterns[i]);
    if (bucket == by_sole_target.end()) continue;
    pattern_rule* found = nullptr;
    for (pattern_rule* old : bucket->second) {
      if (!same_prereqs(fresh->prereqs, old->prereqs)) continue;
      found = old;
      break;
    }
    if (found == nullptr || found == first) continue;
    if (first == nullptr) {
      first = found;
      continue;
    }
    // Two of its patterns name different rules: the earlier listed counts.
    for (const pattern_rule* walk = pattern_rules; walk != first; walk = walk->next) {
      if (walk != found) continue;
      first = found;
      break;
    }
  }
  return first;
}

void append_rule(pattern_rule* rule) {
  ++pattern_rule_edits;
  if (const char* sole = sole_target(rule)) by_sole_target[sole].push_back(rule);
  if (last_pattern_rule)
    last_pattern_rule->next = rule;
  else
    pattern_rules = rule;
  last_pattern_rule = rule;
}

void unlink_rule(pattern_rule* rule, pattern_rule* previous) {
  ++pattern_rule_edits;
  if (const char* sole = sole_target(rule)) {
    std::vector<pattern_rule*>& bucket = by_sole_target[sole];
    for (auto at = bucket.begin(); at != bucket.end(); ++at) {
      if (*at != rule) continue;
      bucket.erase(at);
      break;
    }
    if (bucket.empty()) by_sole_target.erase(sole);
  }
  if (previous)
    previous->next = rule->next;
  else
    pattern_rules = rule->next;
  if (last_pattern_rule == rule) last_pattern_rule = previous;
}

}  // namespace

bool add_pattern_rule(pattern_rule* rule, bool override_old) {
  rule->is_terminal = false;
  rule->being_tried = false;
  rule->next = nullptr;
  if (pattern_rule* old = same_rule(rule)) {
    if (!override_old) {
      release_rule(rule);
      return false;
    }
    pattern_rule* previous = nullptr;
    if (old != pattern_rules) {
      previous = pattern_rules;
      while (previous->next != old) previous = previous->next;
    }
    unlink_rule(old, previous);
    release_rule(old);
  }
  append_rule(rule);
  return true;
}

bool make_pattern_rule(const char* const* patterns, const char* const* percents, unsigned count, bool terminal,
                       prereq* prereqs, graph::recipe* recipe, bool override_old) {
  pattern_rule* rule = new pattern_rule();
  // The three arrays share one block: the two pointer arrays, then the lengths.
  void* block = core::alloc_or_die(count * (2 * sizeof(char*) + sizeof(uint32_t)));
  rule->target_patterns = static_cast<const char**>(block);
  rule->after_percent = rule->target_patterns + count;
  rule->pattern_lengths = reinterpret_cast<uint32_t*>(rule->after_percent + count);
  for (unsigned i = 0; i < count; ++i) {
    rule->target_patterns[i] = patterns[i];
    rule->pattern_lengths[i] = static_cast<uint32_t>(std::strlen(patterns[i]));
    rule->after_percent[i] = percents[i] + 1;
  }
  rule->pattern_count = static_cast<uint16_t>(count);
  rule->prereqs = prereqs;
  rule->recipe = recipe;
  if (!add_pattern_rule(rule, override_old)) return false;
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
  by_sole_target.clear();
  ++pattern_rule_edits;
  num_pattern_rules = most_rule_targets = most_rule_prereqs = longest_rule_prereq = longest_suffix = 0;
}

}  // namespace graph
