// Pattern rules; the pattern-rule work fills these in.  No rule can exist yet.
#include "graph/pattern_rules.h"

namespace graph {

void convert_suffix_rules() {}
void count_rule_limits() {}
// TODO: the pattern-rule work prints the implicit rules here.
void print_pattern_rules() {}

}  // namespace graph
