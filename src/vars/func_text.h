// Text functions over whole arguments: subst, patsubst, strip, findstring.
#pragma once

namespace vars {

// $(subst from,to,text): every occurrence of from, left to right, becomes to.
char* func_subst(char* output, char** args, const char* name);
// $(patsubst pattern,replacement,text): word-wise rewrite with % as the stem.
char* func_patsubst(char* output, char** args, const char* name);
// $(strip text): the words (split at any white space) joined by single spaces.
char* func_strip(char* output, char** args, const char* name);
// $(findstring find,in): find when it occurs in in, else nothing.
char* func_findstring(char* output, char** args, const char* name);

}  // namespace vars
