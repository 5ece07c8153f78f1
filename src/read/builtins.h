// The built-in suffixes, suffix rules, variables and pattern rules.
#pragma once

namespace reader {

// Enters .SUFFIXES with the default suffix list and defines SUFFIXES.
void define_builtin_suffixes();
// One built-in file entry with a recipe per suffix rule (nothing under -r).
void install_builtin_suffix_rules();
// Defines the built-in variables.
void define_builtin_vars();
// Removes the built-in variables again (-R turned on by a makefile).
void undefine_builtin_vars();
// Adds the built-in pattern rules.
void install_builtin_pattern_rules();

}  // namespace reader
