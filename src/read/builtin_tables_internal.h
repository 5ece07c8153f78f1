// The constant tables of built-in variables, suffixes, suffix rules and
// pattern rules; each table ends with an entry of nulls.
#pragma once

namespace reader {

struct builtin_var {
  const char* name;
  const char* value;  // null: the platform's value (.LIBPATTERNS)
};
struct builtin_suffix_rule {
  const char* target;       // one suffix or a pair of suffixes
  const char* recipe_text;  // command lines separated by newlines
};
struct builtin_pattern {
  const char* target;
  const char* prereqs;
  const char* recipe_text;
};

extern const builtin_var builtin_vars[];
extern const builtin_suffix_rule builtin_suffix_rules[];
extern const builtin_pattern builtin_patterns[];
extern const builtin_pattern builtin_terminal_patterns[];
// The prerequisites of .SUFFIXES and the value of SUFFIXES.
extern const char* const builtin_suffix_list;

}  // namespace reader
