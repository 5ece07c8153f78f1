// filter and filter-out: keep or drop the words of a list that match any of
// several patterns.
#pragma once

namespace vars {

// $(filter patterns,text) / $(filter-out patterns,text), told apart by `name`:
// the words of text matching at least one pattern (filter) or none
// (filter-out), in their order.
char* func_filter(char* output, char** args, const char* name);

}  // namespace vars
