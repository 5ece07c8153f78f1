// Graph finalisation; the file-table work fills it in.  No makefile can be
// read yet, so no special target or prerequisite exists to act on.
#include "graph/finalize_graph.h"

namespace graph {

void finalize_graph() {}

}  // namespace graph
