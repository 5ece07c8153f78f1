// Functions about variables themselves: origin, flavor, value, and eval,
// which makes new variables and rules from text.
#pragma once

namespace vars {

// Where the variable named by the whole argument came from ("undefined",
// "default", "environment", "file", "environment override", "command line",
// "override", "automatic").
char* func_origin(char* output, char** args, const char* name);
// "undefined", "recursive" or "simple" for the variable named by the argument.
char* func_flavor(char* output, char** args, const char* name);
// The variable's value as stored, unexpanded; nothing when it does not exist.
char* func_value(char* output, char** args, const char* name);
// Reads the argument as makefile lines at the reading location; appends nothing.
char* func_eval(char* output, char** args, const char* name);

}  // namespace vars
