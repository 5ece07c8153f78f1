// Implicit rule search; the implicit-search work fills it in.  Without any
// pattern rule there is nothing to find, which is the right answer already.
#include "graph/implicit_search.h"

#include "graph/pattern_rules.h"
#include "run/messages.h"

namespace graph {

int apply_implicit_rule(file_node*, unsigned) {
  if (pattern_rules == nullptr) return 0;
  run::msg_fatal(nullptr, 0, "implicit rule search is not yet supported");
}

}  // namespace graph
