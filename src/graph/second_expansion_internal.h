// Second expansion of prerequisites: text written with $$ in a makefile is
// expanded again once all makefiles are read, with the file's variables.
#pragma once

namespace graph {

struct file_node;

// Expands again every prerequisite of `file` that awaits it and enters the
// resulting names in place; clears in_progress.
void prereqs_expand_second(file_node* file);

}  // namespace graph
