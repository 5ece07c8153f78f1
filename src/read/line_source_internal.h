// A source of makefile lines: a file read in growing blocks, or an in-memory
// text (eval, --eval) split in place.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/makefile_stream.h"
#include "run/messages.h"

namespace reader {

struct line_source {
  char* line = nullptr;      // start of the current logical line
  char* next_pos = nullptr;  // where the next line starts: the text's, or the unread bytes of the file buffer
  char* buffer = nullptr;    // the text, or the read buffer of a file
  size_t buffer_size = 0;    // text length, or read-buffer capacity
  platform::makefile_stream* file = nullptr;  // null for a text source
  run::source_loc where;                      // file name (null for eval text) and current line number
  char* data_end = nullptr;                   // file sources: end of the bytes read into the buffer
  bool file_ended = false;                    // file sources: the last read found the end
};

// Makes `source` read the open `file`, named `name` for messages, from line 1.
// `size` is the file's length in bytes when known (else -1): the read buffer
// starts large enough for a small file to arrive in one read.  The caller
// keeps the file open.
void init_file_source(line_source* source, platform::makefile_stream* file, const char* name, int64_t size);
// Makes `source` split `text` (modified in place) with the location `where`.
void init_text_source(line_source* source, char* text, const run::source_loc& where);
// Releases the read buffer of a file source (a text source owns nothing).
void release_line_source(line_source* source);

// Reads the next logical line into `line` (NUL-terminated, no final newline);
// returns the physical lines consumed (0 for text sources) or -1 at the end.
long read_logical_line(line_source* source);

}  // namespace reader
