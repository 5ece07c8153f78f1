// The step after all makefiles are read: special targets become flags and
// prerequisites get their files.
#pragma once

namespace graph {

// Runs once after reading; afterwards no rule may be added.
void finalize_graph();

}  // namespace graph
