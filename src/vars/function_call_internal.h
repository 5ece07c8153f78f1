// Recognising $(fn args) while expanding: argument splitting, the argument
// count check and the hand-off to the function's body.
#pragma once

#include <cstddef>

#include "vars/function_table.h"

namespace vars {

// At *scan (the ( or { after a $): when the reference is a function call,
// runs it, moves *scan to the matching closer and *output past the result and
// returns true; otherwise returns false and changes nothing.
bool handle_function_call(char** output, const char** scan);
// The length of the argument `arg` of the word function running now: known
// without measuring when it is a variable's value read in place.
size_t arg_length(const char* arg);
// Checks the argument count of `entry` and runs it over the null-terminated
// `args` (`count` of them); returns the position after its result.
char* run_function(char* output, unsigned count, char** args, const function_entry* entry);

}  // namespace vars
