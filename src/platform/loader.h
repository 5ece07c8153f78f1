// Shared objects loaded at run time: opening them, finding their symbols and
// closing them again, plus the program's own exported symbols.
#pragma once

#include <string>

namespace platform {

// An open shared object (or the program itself); owned by whoever opened it.
struct library;

// Opens the program's own module for symbol look-ups; null with `error`
// set to the system's text when that fails.
library* open_program_module(std::string* error);
// The address of `symbol` when the program itself defines it; null when it
// is missing or found only in an object loaded into the program.
void* find_program_symbol(library* program, const char* symbol);
// Opens the shared object `name` so that later objects see its symbols;
// null with `error` set to the system's text when it cannot be opened.
library* open_library(const char* name, std::string* error);
// The address of `symbol` in the object `lib`; null with `error` set.
void* find_library_symbol(library* lib, const char* symbol, std::string* error);
// Closes `lib` and releases the record; false with `error` set when the
// system refused (the record is released all the same).
bool close_library(library* lib, std::string* error);

}  // namespace platform
