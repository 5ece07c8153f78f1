// The conditional stack of ifdef, ifndef, ifeq, ifneq, else and endif: one
// per makefile or eval text, grown on the heap (nesting costs no recursion).
#pragma once

#include <cstddef>

#include "run/messages.h"

namespace reader {

// State of one open conditional level.
enum : unsigned char {
  cond_active = 0,    // lines are interpreted
  cond_skipping = 1,  // false so far; a later else may activate the level
  cond_done = 2,      // a branch was taken; the rest of the chain is skipped
};

struct cond_stack {
  unsigned depth = 0;                  // open conditionals
  unsigned capacity = 0;               // slots in the arrays
  unsigned char* state = nullptr;      // one per level
  unsigned char* else_seen = nullptr;  // one per level
  unsigned inactive_levels = 0;        // levels whose state is not cond_active
};

// The stack of the source being read; a top-level stack exists at start.
extern cond_stack* active_cond_stack;

// Interprets the conditional word `word` (`length` bytes; its arguments
// follow it in the same text).  Returns -2 for no conditional word, -1 for
// invalid syntax, 0 when the following lines are read, 1 when skipped.
int eval_conditional(char* word, size_t length, const run::source_loc* loc);
// Installs `fresh` (empty) as the active stack; returns the previous one.
cond_stack* save_conditionals(cond_stack* fresh);
// Releases the active stack's arrays and reinstalls `saved`.
void reinstate_conditionals(cond_stack* saved);
// Makes an empty top-level stack the active one again (a fresh start for
// tests and the fuzz targets, whose runs may end in the middle of a makefile).
void reset_conditionals_for_tests();

}  // namespace reader
