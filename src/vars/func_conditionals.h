// The conditional functions if, or and and: their arguments arrive
// unexpanded and only the ones that decide the result are expanded.
#pragma once

namespace vars {

// $(if condition,then[,else]): then when the stripped, expanded condition is
// not empty, else the else part (or nothing).
char* func_if(char* output, char** args, const char* name);
// $(or a,b,...): the first argument whose expansion is not empty.
char* func_or(char* output, char** args, const char* name);
// $(and a,b,...): the last argument's expansion when none is empty, else nothing.
char* func_and(char* output, char** args, const char* name);

}  // namespace vars
