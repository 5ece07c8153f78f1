// Our own scanner for short and long options over an argument vector; it keeps
// the arguments' order and prints the program's own error texts.
#pragma once

#include <cstddef>

namespace driver {

enum option_arg { arg_none = 0, arg_required = 1, arg_optional = 2 };

// One long option: the name without dashes (empty: none), its argument mode
// and the code the scanner returns for it.
struct long_option {
  const char* name = nullptr;
  option_arg has_arg = arg_none;
  int code = 0;
};

// Results of next_option besides option codes.
enum : int { scan_end = -1, scan_argument = 1, scan_error = '?' };

// The state of one scan; a zero next_index starts a fresh one at argv[1].
struct option_scan {
  int next_index = 0;                  // the next argv element not yet consumed
  const char* argument = nullptr;      // the option's argument, or the non-option text
  int argument_index = 0;              // the argv element holding `argument`
  size_t argument_offset = 0;          // where `argument` starts in that element
  bool long_form = false;              // the option was named by a long name
  bool print_errors = true;            // print the error texts on standard error
  const char* group_cursor = nullptr;  // letters left in a group such as -ks
};

// The next item of argv.  The short-option text starts with "-": each letter,
// then ":" for a required and "::" for an optional argument.  Returns the option's
// code (its letter, or the long option's code), scan_argument for a non-option
// (in `argument`), scan_error after an unknown option or a missing argument, and
// scan_end when the vector is used up or after "--" (next_index is then the
// first argument left to the caller).  Optional arguments must be attached
// ("-Otarget", "--jobs=4").  `program` prefixes the error texts.
int next_option(option_scan* scan, int argc, const char* const* argv, const char* short_options,
                const long_option* long_options, const char* program);

}  // namespace driver
