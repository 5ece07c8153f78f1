// Objects loaded by the load directive: opening them, calling their setup
// functions, .LOADED, and closing one before its file is remade.
#pragma once

#include <vector>

#include "run/messages.h"

namespace platform {
struct library;
}

namespace vars {

struct function_entry;

struct loaded_object {
  loaded_object* next = nullptr;
  const char* name = nullptr;              // the file name as given (owned copy)
  platform::library* handle = nullptr;     // null once closed
  std::vector<function_entry*> functions;  // the functions its setup added
};

// Newest first.
extern loaded_object* loaded_objects;

// Loads the object `*name` ("FILE" or "FILE(SYMBOL)") for the load directive
// at `loc`; `*name` becomes the interned file name.  Returns 1 when it was
// loaded before, 0 when the object or its setup function could not be found
// (reported unless `no_error`), else the setup function's result.
int load_object_file(const run::source_loc* loc, const char** name, bool no_error);
// Closes the object loaded under exactly `name` before its file is remade;
// the functions it added stay known but can no longer run.
void unload_object_file(const char* name);
// Records that the object whose setup runs now added `entry`.
void note_loaded_function(function_entry* entry);
// Closes every object and forgets them, for a test's fresh start (before
// the function table starts afresh).
void reset_loaded_objects_for_tests();

}  // namespace vars
