// Pattern rules: suffix-rule conversion, the limits implicit search sizes by,
// and their data-base print.
#pragma once

namespace graph {

// Turns the suffix rules into pattern rules; after finalize_graph.
void convert_suffix_rules();
// Counts rules, targets, prerequisites and lengths for implicit search.
void count_rule_limits();
// The implicit-rules section of the data-base print.
void print_pattern_rules();

}  // namespace graph
