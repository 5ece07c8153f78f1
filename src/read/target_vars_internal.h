// Target-specific and pattern-specific variable assignments written after a
// rule's colon.
#pragma once

#include "run/messages.h"
#include "vars/variables.h"

namespace graph {
struct prereq;
}

namespace reader {

// Performs the assignment `text` for each target in order: pattern-specific
// for a target with an unescaped %, else in the target's own variable set.
// `modifiers` are the assignment modifier bits of the recogniser.
void assign_target_vars(const graph::prereq* targets, const char* text, vars::var_origin origin,
                        unsigned modifiers, const run::source_loc* loc);

}  // namespace reader
