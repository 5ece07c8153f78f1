// The step after all makefiles are read: prerequisites are expanded a second
// time where asked, and the special targets become flags.
#pragma once

namespace graph {

// Set by .NOTPARALLEL as a target: jobs run one at a time.
extern bool not_parallel;

// Runs once after reading; afterwards no rule may be added.
void finalize_graph();
// Clears not_parallel for a test's fresh start.
void reset_finalize_graph_for_tests();

}  // namespace graph
