// The table of makefile functions: the built-in entries, the ones loaded
// objects add at run time, and the lookup by name.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/hash_table.h"
#include "run/messages.h"

namespace vars {

// A built-in body: appends its result at `output` and returns the position
// after it.  `args` is null-terminated; `name` tells shared bodies apart.
using builtin_handler = char* (*)(char* output, char** args, const char* name);
// A loaded body: returns a text from the program's allocator, or null for
// an empty result.
using loaded_handler = char* (*)(const char* name, unsigned int count, char** args);

// Exactly one of the two is set for a runnable entry; neither: no handler.
struct function_handler {
  builtin_handler builtin = nullptr;
  loaded_handler loaded = nullptr;
};

struct function_entry {
  function_handler handler;
  const char* name = nullptr;  // not copied: lives as long as the entry
  uint8_t name_length = 0;
  uint8_t min_args = 0;
  uint8_t max_args = 0;  // 0: no limit; argument max_args takes the rest, commas included
  bool expand_args : 1 = true;
  bool owned_result : 1 = false;  // a loaded function
  // The body only reads its arguments, and its last one may be a variable's
  // own value rather than a copy (see handle_function_call).
  bool reads_last_arg_in_place : 1 = false;
};

// The flags value of define_function that keeps arguments unexpanded.
enum : unsigned { function_no_expand = 1 };

extern core::hash_table function_table;

// Creates the table and enters the 36 built-in functions (called at start-up;
// a second call starts the table afresh, as tests need).
void init_function_table();
// The entry named by the run of function-name characters at the start of
// `text` when that run ends at white space or the end; null otherwise.
const function_entry* lookup_builtin(const char* text);
// lookup_builtin over the bytes [text, end): `end` counts as the end of the text.
const function_entry* lookup_function_in(const char* text, const char* end);
// Adds (or replaces) a function at run time; its name is interned.  Bad names
// and argument counts are fatal at `loc`.  Returns the new entry, which stays
// valid until the table starts afresh.
function_entry* define_function(const run::source_loc* loc, const char* name, unsigned min_args,
                                unsigned max_args, unsigned flags, loaded_handler handler);

}  // namespace vars
