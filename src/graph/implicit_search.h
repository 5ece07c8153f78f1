// Implicit rule search: finding a pattern rule that can make a file.
#pragma once

namespace graph {

struct file_node;

// Attaches the recipe and prerequisites of the first pattern rule that can
// make `file`; nonzero when one was found.  `depth` indents debug lines.
int apply_implicit_rule(file_node* file, unsigned depth);

}  // namespace graph
