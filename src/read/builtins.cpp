// Built-ins.  The built-in tables work fills these in; until then the program
// starts with no built-in suffixes, rules or variables.
#include "read/builtins.h"

namespace reader {

void define_builtin_suffixes() {}
void install_builtin_suffix_rules() {}
void define_builtin_vars() {}
void undefine_builtin_vars() {}
void install_builtin_pattern_rules() {}

}  // namespace reader
