// The program's switches: the switch table, decoding of the command line,
// MAKEFLAGS and QORMAKEFLAGS, and the rebuilding of MAKEFLAGS and MFLAGS.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "run/settings.h"

namespace vars {
struct var_record;
}

namespace driver {

// Where on the command line one -f name came from, so that re-execution can
// put a new name in exactly that place: argv[arg_index] holds the name from
// byte value_offset on (0: the whole element, as in "-f NAME"; 2 for "-fNAME";
// 7 for "--file=NAME"; 3 for "-kfNAME").  long_form: --file= or --makefile=.
struct makefile_arg_origin {
  int arg_index = 0;
  size_t value_offset = 0;
  bool long_form = false;
};

// One entry per run::settings.makefiles item, same index; only the command line adds -f.
extern std::vector<makefile_arg_origin> makefile_arg_origins;

// Appends `text` (stored as given, not copied) to `list`.
void text_list_append(run::text_list* list, const char* text);

// Decodes switches and arguments of argv[1..argc-1]; argv[0] is not read.
// With from_environment, rows without the from_env bit, errors and
// non-assignment arguments are ignored silently.  A bad command line ends the program.
void decode_switches(int argc, const char* const* argv, bool from_environment);
// Decodes the expanded value of the variable `name` (MAKEFLAGS, QORMAKEFLAGS).
void decode_env_switches(const char* name, size_t length);
// Defines MFLAGS and MAKEFLAGS from the switch values; returns MAKEFLAGS.
vars::var_record* build_makeflags(bool all, bool for_makefiles);
// One non-switch argument: an assignment, or (unless from_environment) a goal.
void handle_argument(const char* text, bool from_environment);
// The interned, normalised file name for a command-line name (fatal when empty).
const char* command_line_file(const char* text);
// Prints the usage text (to standard error when `bad`).
void show_usage(bool bad);

// Puts every switch setting, list and derived value back to its initial state.
void reset_options_for_tests();

}  // namespace driver
