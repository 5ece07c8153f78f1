// Intermediate files; the file-table work fills this in.  No rule can run
// yet, so no intermediate file is ever made.
#include "graph/intermediate_files.h"

namespace graph {

void remove_intermediate_files(bool) {}

}  // namespace graph
