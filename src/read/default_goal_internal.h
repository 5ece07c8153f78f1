// The choice of the default goal: the first suitable target of the first
// rule that offers one.
#pragma once

namespace graph {
struct prereq;
}

namespace reader {

// True when `name` can never be the default goal: a dot name without a
// directory separator, a known suffix, or two known suffixes joined.
bool passed_over_as_default_goal(const char* name);
// Sets .DEFAULT_GOAL from `targets` when it is still empty (see the rules of
// passed_over_as_default_goal; a target with % ends the search).
void choose_default_goal(const graph::prereq* targets);

}  // namespace reader
