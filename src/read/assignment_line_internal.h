// Recognising assignment lines with their modifier words, and carrying out
// the assignments the line interpreter meets.
#pragma once

#include "vars/variables.h"

namespace reader {

struct eval_state;

// What the recogniser found on a line.
enum assign_modifiers : unsigned {
  mod_assign = 1,  // the line is an assignment
  mod_define = 2,
  mod_undefine = 4,
  mod_export = 8,
  mod_override = 16,
  mod_private = 32,
};

// For a line (comments stripped, continuations joined): where the assignment
// text starts after the modifier words, with *modifiers set.  Without
// mod_assign in *modifiers the line is no assignment and the line start
// (blanks skipped) is returned.
const char* recognise_assignment(const char* line, unsigned* modifiers);
char* recognise_assignment(char* line, unsigned* modifiers);

// Carries out the assignment found by recognise_assignment at `text` in the
// interpreter's source (define bodies are read from it).
void perform_assignment(eval_state* state, const char* text, unsigned modifiers);

}  // namespace reader
