// A source of makefile lines: a file read in growing blocks, or an in-memory
// text (eval, --eval) split in place.
#pragma once

#include <cstddef>
#include <cstdio>

#include "driver/output.h"

namespace reader {

struct line_source {
  char* line = nullptr;       // start of the current logical line
  char* next_pos = nullptr;   // where the next line starts (text sources)
  char* buffer = nullptr;     // the text, or the read buffer of a file
  size_t buffer_size = 0;     // text length, or read-buffer capacity
  FILE* file = nullptr;       // null for a text source
  driver::source_loc where;   // file name (null for eval text) and current line number
};

// Reads the next logical line into `line` (NUL-terminated, no final newline);
// returns the physical lines consumed (0 for text sources) or -1 at the end.
long read_logical_line(line_source* source);

}  // namespace reader
