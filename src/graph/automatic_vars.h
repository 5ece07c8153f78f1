// The automatic variables of a file ($@, $%, $*, $<, $+, $^, $?, $|), defined
// in the file's own variable set before its recipe or prerequisites expand.
#pragma once

namespace graph {
struct file_node;
}

namespace graph {

// Defines the eight automatic variables of `file`; init_file_scope must have run.
void set_automatic_variables(graph::file_node* file);

}  // namespace graph
