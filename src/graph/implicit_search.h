// Implicit rule search: finding a pattern rule that can make a file, through
// chains of intermediate files when nothing shorter works.
#pragma once

#include <cstddef>

namespace graph {

struct file_node;

// Attaches the recipe, stem and prerequisites of the first pattern rule that
// can make `file`; true when one was found.  `depth` indents debug lines.
bool apply_implicit_rule(file_node* file, unsigned depth);
// One search over the pattern rules for `file` (its "(member)" part with
// `archive`); `level` counts the intermediate files above this search.
// True when a rule was found and applied.
bool search_pattern_rules(file_node* file, bool archive, unsigned depth, unsigned level);
// The next word of second-expansion prerequisite text at `text`: blanks are
// skipped, a $(...) or ${...} reference is taken whole and a "|" ends the
// word and belongs to it.  Null at the end of the text; *length its length.
const char* next_prereq_word(const char* text, size_t* length);

}  // namespace graph
