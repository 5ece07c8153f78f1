// The direct parse of a command: its words, when nothing in it needs a shell,
// for either kind of shell (a Unix-style shell or the command interpreter).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace exec {

// Words of a command: each starts at an offset into `text` and ends at a NUL.
struct word_list {
  std::string text;
  std::vector<size_t> starts;
};

enum class parse_outcome { words, nothing, give_up };

// Splits `text` into `words` as the shell would, or gives up when a special
// character, a built-in command or an assignment needs the shell.
// `unixy_mode` picks the Unix-style shell's rules, else the command
// interpreter's.  When `next_command` is given, an unquoted newline ends the
// command and its position is stored there (a newline inside quotes is
// stored too, and the parse then gives up).  `nothing` when no word is left.
parse_outcome parse_simple_command(const char* text, char** next_command, bool unixy_mode, word_list* words);
// Whether `c` outside quotes needs the shell: "|&<>" for the command
// interpreter, 18 characters for a Unix-style shell.
bool is_shell_special(char c, bool unixy_mode);
// Whether `c` is one of the Unix-style shell's special characters (a
// backslash before one of them escapes it in either mode).
bool is_unixy_special(char c);

}  // namespace exec
