// info, warning and error: makefile text speaking to the user while it is
// expanded.
#pragma once

namespace vars {

// info prints argument 1 and a newline on standard output (synchronised),
// warning reports it at the reading location, error stops the run with it
// there.  Tells them apart by the first letter of `name`; appends nothing.
char* func_message(char* output, char** args, const char* name);

}  // namespace vars
