// Evaluation of a text as makefile lines (--eval, the eval function).
#pragma once

#include "run/messages.h"

namespace reader {

// Reads `text` (modified in place) as makefile lines at `loc` (null: none).
void eval_text(char* text, const run::source_loc* loc);

}  // namespace reader
