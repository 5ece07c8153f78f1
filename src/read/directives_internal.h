// The directives export, unexport, vpath, include, -include, sinclude, load
// and -load.
#pragma once

#include <cstddef>

namespace reader {

struct eval_state;

// Carries out the line when `word` (`length` bytes) is a directive word;
// `rest` is the text after it with blanks skipped.  False: no directive.
bool eval_directive(eval_state* state, const char* word, size_t length, char* rest);

}  // namespace reader
