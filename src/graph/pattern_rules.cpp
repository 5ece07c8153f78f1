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

bool same_prereqs(const prereq* a, const prereq* b) {
  for (; a && b; a = a->next, b = b->next) {
    const char* a_name = shown_name(a);
    const char* b_name = shown_name(b);
    if (a_name != b_name && std::strcmp(a_name, b_name) != 0) return false;
  }
  return a == nullptr && b == nullptr;
}

// Target patterns are interned, so equal texts are mostly one address.
bool same_pattern(const pattern_rule* a, unsigned i, const pattern_rule* b, unsigned j) {
  if (a->target_patterns[i] == b->target_patterns[j]) return true;
  return a->pattern_lengths[i] == b->pattern_lengths[j] &&
         std::memcmp(a->target_patterns[i], b->target_patterns[j], a->pattern_lengths[i]) == 0;
}

// One of the new rule's target patterns equals every target pattern of `old`.
bool same_targets(const pattern_rule* fresh, const pattern_rule* old) {
  for (unsigned i = 0; i < fresh->pattern_count; ++i) {
    unsigned j = 0;
    while (j < old->pattern_count && same_pattern(fresh, i, old, j)) ++j;
    if (j == old->pattern_count) return true;
  }
  return false;
}

// Every rule added walks the list for an identical one, the ~90 built-in
// rules of every run included; this filter lets nearly all of them skip the
// walk.  Only a rule whose target patterns are all one text can be identical
// to another (same_targets), so such rules set one bit, chosen by that text
// and their prerequisite names; a new rule walks the list only when the bit
// of one of its target patterns is set.  A rule taken out of the list leaves
// its bit behind, which costs no more than a walk.
constexpr unsigned filter_bits = 4096;
uint64_t identity_filter[filter_bits / 64];

uint64_t mix_in(uint64_t hash, const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i) hash = (hash ^ static_cast<unsigned char>(text[i])) * 0x100000001b3ULL;
  return hash;
}

// The prerequisite names in order, each with its NUL, so that two lists give
// the same value only when same_prereqs would call them the same.
uint64_t prereqs_hash(const prereq* element) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (; element; element = element->next) {
    const char* name = shown_name(element);
    hash = mix_in(hash, name, std::strlen(name) + 1);
  }
  return hash;
}

unsigned filter_bit(uint64_t prereqs, const pattern_rule* rule, unsigned i) {
  uint64_t hash = mix_in(prereqs, rule->target_patterns[i], rule->pattern_lengths[i]);
  return static_cast<unsigned>(hash >> 32) & (filter_bits - 1);
}

bool bit_set(unsigned bit) { return (identity_filter[bit / 64] >> (bit % 64) & 1) != 0; }

bool may_have_identical(const pattern_rule* rule, uint64_t prereqs) {
  for (unsigned i = 0; i < rule->pattern_count; ++i)
    if (bit_set(filter_bit(prereqs, rule, i))) return true;
  return false;
}

void note_in_filter(const pattern_rule* rule, uint64_t prereqs) {
  for (unsigned j = 1; j < rule->pattern_count; ++j)
    if (!same_pattern(rule, 0, rule, j)) return;
  unsigned bit = filter_bit(prereqs, rule, 0);
  identity_filter[bit / 64] |= uint64_t{1} << (bit % 64);
}

// Frees the rule with its arrays and prerequisite list; the recipe is shared.
void release_rule(pattern_rule* rule) {
  for (prereq* element = rule->prereqs; element; element = element->next)
    if (element->needs_second_expansion) std::free(const_cast<char*>(element->name));
  core::free_list(rule->prereqs);
  std::free(rule->target_patterns);  // the block of all three arrays
  delete rule;
}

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
  if (last_pattern_rule == rule) last_pattern_rule = previous;
}

}  // namespace

bool add_pattern_rule(pattern_rule* rule, bool override_old) {
  rule->is_terminal = false;
  rule->being_tried = false;
  rule->next = nullptr;
  const uint64_t prereqs = prereqs_hash(rule->prereqs);
  pattern_rule* previous = nullptr;
  pattern_rule* old = may_have_identical(rule, prereqs) ? pattern_rules : nullptr;
  for (; old; previous = old, old = old->next) {
    if (!same_targets(rule, old) || !same_prereqs(rule->prereqs, old->prereqs)) continue;
    if (!override_old) {
      release_rule(rule);
      return false;
    }
    unlink_rule(old, previous);
    release_rule(old);
    break;
  }
  append_rule(rule);
  note_in_filter(rule, prereqs);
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
  std::memset(identity_filter, 0, sizeof identity_filter);
  ++pattern_rule_edits;
  num_pattern_rules = most_rule_targets = most_rule_prereqs = longest_rule_prereq = longest_suffix = 0;
}

}  // namespace graph
