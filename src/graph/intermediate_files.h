// Removal of intermediate files at the end of a run.
#pragma once

namespace graph {

// Deletes the intermediate files made in this run; `on_fatal_signal` when
// called from the interrupt path.
void remove_intermediate_files(bool on_fatal_signal);

}  // namespace graph
