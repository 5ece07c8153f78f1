// The recipe record: one per rule that has commands, shared by every file
// that uses that rule's recipe.
#pragma once

#include <cstdint>

#include "run/messages.h"

namespace graph {

// Flags of one command line (bits of a line_modes byte); the file's
// recipe_flags use the same bits.
enum : uint8_t { line_recursive = 1, line_silent = 2, line_ignore_errors = 4 };

// Made by the reader (or the built-in rules) and never freed; split into
// command lines the first time a job runs it.
struct recipe {
  run::source_loc location;         // where the recipe began; no file for built-in rules
  char* text = nullptr;             // every recipe line followed by a newline, as read; owned unless in_arena
  char** cmd_lines = nullptr;       // line_count owned copies of the command lines; null until split
  uint8_t* line_modes = nullptr;    // line_ flags of each command line; a job adds line_recursive for "+"
  uint16_t line_count = 0;          // command lines once split (a whole .ONESHELL recipe is one)
  char prefix_char = '\t';          // recipe prefix in force when it was read (-p prints it back)
  bool has_recursive_line = false;  // some line had line_recursive when the recipe was split
  bool in_arena = false;            // the record and its text lie in the run-long arena (a makefile's rule)
};

// Fills cmd_lines, line_modes, line_count and has_recursive_line from the
// text; nothing when `split` is null or already split.  More than 65535
// lines is fatal.
void split_recipe(recipe* split);

}  // namespace graph
