// Multi-line variable definitions (define ... endef) and undefine.
#pragma once

#include "vars/variables.h"

namespace reader {

struct line_source;

// Reads the body after a define line whose text after the word is `text`
// (`define_count` physical lines long) and assigns it; source->where is left
// on the first line after endef.  Returns the variable that holds the name.
vars::var_record* read_define(const char* text, vars::var_origin origin, line_source* source,
                              long define_count);
// Removes the variable named by the expansion of `text` from the global set.
void read_undefine(const char* text, vars::var_origin origin, line_source* source);

}  // namespace reader
