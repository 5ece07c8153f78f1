// The stack of texts the running expansions are scanning, shared by the
// expansion loop and the function-call recogniser (not for other subsystems).
#pragma once

#include <cstddef>

#include "vars/expand.h"

namespace vars {

// One running expansion.  Texts are scanned where they lie (a variable's
// value, a function argument) until pin_scanned_texts copies them; so code
// holding a frame keeps offsets from `text`, never pointers, across anything
// that may expand further.
struct scan_frame {
  scan_frame* outer = nullptr;
  const char* text = nullptr;
  size_t length = 0;     // bytes scanned; text[length] need not be the terminator
  char* copy = nullptr;  // owned private copy that `text` points to, or null
};

// The innermost running expansion, or null.
extern scan_frame* innermost_frame;
// Count of running expansions.
extern unsigned expansion_depth;

// Makes `frame` the innermost expansion over `length` bytes of `text`; the
// nesting limit is fatal here.  A text inside the output buffer is copied.
void enter_frame(scan_frame* frame, const char* text, size_t length);
// Drops the innermost frame (releasing its copy).
void leave_frame(scan_frame* frame);

// Expands the ( or { reference whose opener is at `*at` in `frame`; sets
// `*at` to the offset the scan stands on afterwards, and `*stop` when nothing
// after the reference is to be scanned.  Returns the new output position.
char* expand_reference(char* output, scan_frame* frame, size_t* at, bool* stop);

// Reports a reference to the undefined variable `name` when
// --warn-undefined-variables is on.
void warn_undefined(const char* name, size_t length);

// The current buffer becomes an owned result; the saved one is reinstalled.
char* take_buffer_and_restore(char* saved, size_t saved_size);

// Appends the value of the recursive variable at `output` (in the output
// buffer), in the file's scopes when given; returns the position after it.
char* append_recursive_value(char* output, var_record* var, graph::file_node* file);

}  // namespace vars
