// Recognising the compile commands that go into the compilation database:
// the compiler's name, the shape of its arguments, and the simple commands
// inside a script run by a Unix-style shell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exec/compile_db_json_internal.h"

namespace exec {

// True when `program` (argument 0) names a C or C++ compiler: base name cc,
// gcc, g++, c++, clang or clang++, with an optional target prefix
// ("x86_64-linux-gnu-gcc") and version suffix ("gcc-12", "clang++-14").
bool is_compiler_name(std::string_view program);
// True when `program` is the whole of `value` (a compiler variable such as
// $(CC)), blanks around it ignored.
bool is_compiler_value(std::string_view program, std::string_view value);
// When `args` has a "-c" argument and exactly one source argument (.c .cc
// .cpp .cxx .C .m): fills the entry's arguments, file and output; else false.
bool read_compile_shape(const std::vector<std::string>& args, compile_entry* entry);

// The script a vector runs through a Unix-style shell ("sh -c SCRIPT"), or null.
const char* shell_script_of(char* const* argv);

// One simple command of a script: its words, quotes removed, and the
// directory it runs in (empty: unknown, after a cd we cannot follow).
struct shell_command {
  std::vector<std::string> words;
  std::string directory;
};
// Splits `script`, which starts in `directory`, at unquoted newlines, ';',
// '&&', '||', '&', '|' and parentheses; redirections and their targets are
// left out of the words, leading assignments and reserved words too.
std::vector<shell_command> split_shell_script(std::string_view script, const std::string& directory);

}  // namespace exec
