// The expansion engine: turns text with $ references into plain text inside
// one shared, growing output buffer, and tracks the locations its errors name.
#pragma once

#include <cstddef>

#include "run/messages.h"

namespace graph {
struct file_node;
}

namespace vars {

struct var_record;

// The shared output buffer (null until first use) and its capacity in bytes.
extern char* output_buffer;
extern size_t output_buffer_size;

// Location of the makefile line being read or of the recipe being expanded;
// null when there is none.  Warnings are reported here.
extern const run::source_loc* reading_location;

// Makes `where` the reading location for the life of the guard, then puts the
// previous one back on every way out of the block.
class reading_location_guard {
 public:
  explicit reading_location_guard(const run::source_loc* where) : saved_(reading_location) {
    reading_location = where;
  }
  ~reading_location_guard() { reading_location = saved_; }
  reading_location_guard(const reading_location_guard&) = delete;
  reading_location_guard& operator=(const reading_location_guard&) = delete;

 private:
  const run::source_loc* saved_;
};
// Refers to the pointer that holds the location of fatal expansion errors:
// normally &reading_location, the definition of a recursive variable while
// that variable is being expanded.
extern const run::source_loc* const* expansion_location;

// The location fatal expansion errors name right now (null: none).
inline const run::source_loc* current_expansion_location() { return *expansion_location; }

// Most nested expansions allowed before the run stops with a fatal error.
enum : unsigned { max_expansion_depth = 5000 };

// Start of the output buffer (created with 200 bytes holding "" when absent).
char* buffer_start();
// Copies `count` bytes to `position`, growing the buffer as needed; returns the
// position after them (not terminated).  `position` must lie in the buffer.
char* buffer_append(char* position, const char* bytes, size_t count);
// Hands the current buffer to the caller and installs a fresh 200-byte one.
void save_output_buffer(char** buffer, size_t* size);
// Releases the current buffer and reinstalls one saved before.
void restore_output_buffer(char* buffer, size_t size);

// Expands `length` bytes of `text` (negative: up to its terminator) at
// `position` (null: the buffer start); returns the start of this expansion's
// output, terminated.  Output before `position` is kept.
char* expand_into(char* position, const char* text, long length);
// expand_into at the buffer start over the whole text; the result lives in the buffer.
char* expand_text(const char* text);
// expand_text with the file's scopes and recipe location in force (no file:
// expand_text).  init_file_scope must have run for the file.
char* expand_for_file(const char* text, graph::file_node* file);
// Owned (std::free) expansion of `text` for `file` (null: none).
char* expand_alloc(const char* text, graph::file_node* file);
// Owned expansion of the bytes [start, end); an end that is null or at the
// terminator takes the whole text from start.
char* expand_range(const char* start, const char* end);
// Owned expansion of a recursive variable's value, in the file's scopes when
// given; a variable reaching itself again without allowance is fatal.
char* expand_recursive_var(var_record* var, graph::file_node* file);
// Owned joined value of a target-specific += variable (inherited values first).
char* expand_append_var(var_record* var);
// Appends the value of the variable `name` (`length` bytes) at `position`;
// returns the position after it (unchanged when undefined or empty).
char* append_var_value(char* position, const char* name, size_t length);

// Makes every text that running expansions are scanning in place a private
// copy.  Call before replacing or releasing a variable value while an
// expansion may be under way (eval, loaded functions, redefinitions).
void pin_scanned_texts();

// Drops the buffer, the locations and the nesting count for a test's fresh start.
void reset_expansion_for_tests();

}  // namespace vars
