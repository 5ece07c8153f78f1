// Pattern rules: the ordered list implicit search walks, the creation of a
// rule with its replacement of an identical one, suffix-rule conversion, the
// limits implicit search sizes by, and their data-base print.
#pragma once

#include <cstdint>

namespace graph {

struct recipe;

struct prereq;

struct pattern_rule {
  pattern_rule* next = nullptr;
  const char** target_patterns = nullptr;  // interned, each with one %
  uint32_t* pattern_lengths = nullptr;
  const char** after_percent = nullptr;  // just past the % of each pattern
  prereq* prereqs = nullptr;             // prerequisite patterns, not attached to files
  graph::recipe* recipe = nullptr;       // shared, never freed with the rule
  uint16_t pattern_count = 0;
  bool is_terminal = false;  // written with ::
  bool being_tried = false;  // in use by implicit search
};

// Head and tail of the list, in search order.
extern pattern_rule* pattern_rules;
extern pattern_rule* last_pattern_rule;
// Moves whenever a rule enters or leaves the list (indexes of it check it).
extern uint64_t pattern_rule_edits;

// The limits implicit search sizes its work by, set by count_rule_limits
// (most_rule_prereqs also grows when a search meets a longer list).
extern unsigned num_pattern_rules;
extern unsigned most_rule_targets;
extern unsigned most_rule_prereqs;
extern unsigned longest_rule_prereq;
// Length of the longest suffix of .SUFFIXES, set by convert_suffix_rules.
extern unsigned longest_suffix;

// Puts `rule` at the end of the list; an identical rule already listed is
// replaced (override) or wins, in which case `rule` is released.  Returns
// true when `rule` was put into the list.
bool add_pattern_rule(pattern_rule* rule, bool override_old);
// Builds a rule over `count` interned target patterns whose % are at
// `percents`, taking over `prereqs`, and adds it; true when it was added.
bool make_pattern_rule(const char* const* patterns, const char* const* percents, unsigned count, bool terminal,
                       prereq* prereqs, graph::recipe* recipe, bool override_old);
// Adds a built-in rule with one target pattern (`target`), the prerequisite
// patterns written in `prereq_text` and a recipe of `recipe_text`; an
// identical rule already listed wins.
void install_builtin_pattern(const char* target, const char* prereq_text, const char* recipe_text,
                             bool terminal);
// Empties the list for a test's fresh start (the rules are released).
void reset_pattern_rules_for_tests();

// Turns the suffix rules into pattern rules; after finalize_graph.
void convert_suffix_rules();
// Counts rules, targets, prerequisites and lengths for implicit search.
void count_rule_limits();
// The implicit-rules section of the data-base print.
void print_pattern_rules();

}  // namespace graph
