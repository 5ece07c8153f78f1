// The implicit-rules section of the data-base print (-p).
#include <cstdio>

#include "graph/recipe_print_internal.h"
#include "graph/file_table.h"
#include "graph/pattern_rules.h"
#include "run/messages.h"

namespace graph {

namespace {

const char* shown_name(const prereq* element) { return element->name ? element->name : element->file->name; }

// Prints the rule in makefile form, normal prerequisites before order-only ones whatever their
// order in the list, such as "%.o: %.c | out tmp".
void print_rule(const pattern_rule* rule) {
  std::putchar('\n');
  for (unsigned i = 0; i < rule->pattern_count; ++i)
    std::printf("%s%s", rule->target_patterns[i], i + 1 < rule->pattern_count ? " " : ":");
  // Adds the second colon, turning "%.o:" into "%.o::".
  if (rule->is_terminal) std::putchar(':');
  for (const prereq* p = rule->prereqs; p != nullptr; p = p->next)
    if (!p->order_only) std::printf(" %s", shown_name(p));
  // The bar comes before the first order-only name and a plain blank before later ones, so without
  // such names no bar is printed.
  const char* separator = " | ";
  for (const prereq* p = rule->prereqs; p != nullptr; p = p->next) {
    if (!p->order_only) continue;
    std::printf("%s%s", separator, shown_name(p));
    separator = " ";
  }
  std::putchar('\n');
  if (rule->recipe != nullptr) graph::print_recipe(rule->recipe);
}

}  // namespace

void print_pattern_rules() {
  std::puts("\n# Implicit Rules");
  unsigned rules = 0;
  unsigned terminal = 0;
  for (const pattern_rule* rule = pattern_rules; rule != nullptr; rule = rule->next) {
    print_rule(rule);
    ++rules;
    if (rule->is_terminal) ++terminal;
  }
  // This branch also keeps the percentage below from dividing by zero; 1 terminal rule of 8 prints
  // 12.5%.
  if (rules == 0) {
    std::puts("\n# No implicit rules.");
  } else {
    std::printf("\n# %u implicit rules, %u", rules, terminal);
    std::printf(" (%.1f%%)", static_cast<double>(terminal) / rules * 100.0);
    std::puts(" terminal.");
  }
  // Zero means no count was taken and skips the check. Otherwise a rule added or removed since
  // count_rule_limits ran makes the totals differ, which is fatal.
  if (num_pattern_rules != 0 && num_pattern_rules != rules) {
    run::msg_fatal(nullptr, "INTERNAL: %u implicit rules counted, %u printed", num_pattern_rules, rules);
  }
}

}  // namespace graph
