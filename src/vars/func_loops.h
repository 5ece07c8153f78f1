// foreach and call: expansions run in a scope of their own, with a loop
// variable or the numbered arguments defined there.
#pragma once

namespace vars {

// How many argument numbers (0 included) the running calls have defined; a
// nested call defines the ones above its own arguments as empty.
extern unsigned call_arg_high;

// $(foreach name,list,body): the body expanded once per word of the list,
// with the variable `name` holding the word; results joined by spaces.
char* func_foreach(char* output, char** args, const char* name);
// $(call name,arguments...): the variable `name` expanded with $(0) the name
// and $(1), $(2), ... the arguments; a function name runs that function.
char* func_call(char* output, char** args, const char* name);

}  // namespace vars
