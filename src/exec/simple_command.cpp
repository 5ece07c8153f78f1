// The direct parse.  A command that is a program and plain arguments is
// started without a shell: one process start instead of two.  Anything the
// shell itself would have to do (a special character, a built-in command, an
// assignment before the command) makes the parse give up, and the caller
// hands the command to the shell instead.
#include "exec/simple_command_internal.h"

#include <cstring>

#include "core/char_class.h"
#include "graph/rule_switches.h"

namespace exec {

namespace {

constexpr const char* unixy_special_chars = "#;\"*?[]&|<>(){}$`^";
constexpr const char* interpreter_special_chars = "|&<>";

constexpr const char* unixy_builtins[] = {
    "cd",    "eval",     "exec",  "exit",  "login", "logout", "set",   "umask",    "wait",
    "while", "for",      "case",  "if",    ":",     ".",      "break", "continue", "export",
    "read",  "readonly", "shift", "times", "trap",  "switch", "test",
};

// The command interpreter's own commands: a program of that name would never
// be reached, so these always go to the interpreter.
constexpr const char* interpreter_builtins[] = {
    "assoc", "break",    "call",  "cd",    "chcp",     "chdir",  "cls",  "color",  "copy",  "ctty",   "date",
    "del",   "dir",      "echo",  "echo.", "endlocal", "erase",  "exit", "for",    "ftype", "goto",   "if",
    "md",    "mkdir",    "move",  "path",  "pause",    "prompt", "rd",   "rem",    "ren",   "rename", "rmdir",
    "set",   "setlocal", "shift", "time",  "title",    "type",   "ver",  "verify", "vol",   ":",
};

static_assert(sizeof unixy_builtins / sizeof unixy_builtins[0] == 25);
static_assert(sizeof interpreter_builtins / sizeof interpreter_builtins[0] == 43);

bool equal_ignoring_case(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (core::to_lower(*a) != core::to_lower(*b)) return false;
  }
  return *a == *b;
}

// The command interpreter does not care about letter case in its own
// command names; the first word of a longer command is compared that way.
bool is_shell_builtin(const char* word, bool unixy_mode, bool ignore_case) {
  if (unixy_mode) {
    for (const char* builtin : unixy_builtins) {
      if (std::strcmp(word, builtin) == 0) return true;
    }
    return false;
  }
  for (const char* builtin : interpreter_builtins) {
    if (ignore_case ? equal_ignoring_case(word, builtin) : std::strcmp(word, builtin) == 0) return true;
  }
  return false;
}

struct parse_state {
  word_list* words;
  size_t word_start = 0;
  bool last_was_empty_quoted = false;
  bool word_has_equals = false;
  bool plain_word_seen = false;  // a word without '=' has ended

  bool word_is_empty() const { return words->text.size() == word_start; }
  void end_word() {
    words->text.push_back('\0');
    words->starts.push_back(word_start);
    word_start = words->text.size();
    last_was_empty_quoted = false;
    word_has_equals = false;
  }
};

}  // namespace

bool is_unixy_special(char c) { return c != '\0' && std::strchr(unixy_special_chars, c) != nullptr; }

bool is_shell_special(char c, bool unixy_mode) {
  if (unixy_mode) return is_unixy_special(c);
  return c != '\0' && std::strchr(interpreter_special_chars, c) != nullptr;
}

parse_outcome parse_simple_command(const char* text, char** next_command, bool unixy_mode, word_list* words) {
  const char* p = text;
  char quote = 0;
  parse_state state{words};
  words->text.clear();
  words->starts.clear();
  std::string& out = words->text;
  while (*p != '\0') {
    char c = *p;
    if (quote != 0) {
      if (c == quote) {
        quote = 0;
        if (state.word_is_empty()) state.last_was_empty_quoted = true;
        ++p;
      } else if (c == '\\' && p[1] == '\n') {
        if (quote == '\'' && unixy_mode) out.append(p, 2);
        p += 2;
      } else if (c == '\n' && next_command != nullptr) {
        *next_command = const_cast<char*>(p);
        return parse_outcome::give_up;  // the quote is still open
      } else if (quote == '"' && unixy_mode && (c == '\\' || c == '$' || c == '`')) {
        return parse_outcome::give_up;
      } else if (quote == '"' && !unixy_mode && c == '\\' && p[1] == '"') {
        out.push_back('"');
        p += 2;
      } else {
        out.push_back(c);
        ++p;
      }
      continue;
    }
    if (is_shell_special(c, unixy_mode)) return parse_outcome::give_up;
    if (c == '\n' && graph::single_shell_recipes) return parse_outcome::give_up;
    if (c == ' ' || c == '\t') {
      // An assignment before the command is the shell's business.
      if (state.word_has_equals && !state.plain_word_seen) return parse_outcome::give_up;
      if (!state.word_has_equals) state.plain_word_seen = true;
      state.end_word();
      if (words->starts.size() == 1 &&
          is_shell_builtin(out.c_str() + words->starts[0], unixy_mode, !unixy_mode)) {
        return parse_outcome::give_up;
      }
      while (*p == ' ' || *p == '\t') ++p;
      continue;
    }
    if (c == '\n') {
      if (next_command != nullptr) {
        *next_command = const_cast<char*>(p);
        break;
      }
      out.push_back(c);
      ++p;
    } else if (c == '\'' || c == '"') {
      quote = c;
      ++p;
    } else if (c == '\\') {
      char next = p[1];
      if (next == '\n') {
        p += 2;
        if (state.word_is_empty()) {
          while (*p == ' ' || *p == '\t') ++p;
        }
      } else if (!unixy_mode && core::is_space(next)) {
        // The interpreter keeps backslashes: "dir\ " is the word "dir\".
        out.push_back(c);
        ++p;
      } else if (next == '\0') {
        ++p;
      } else if (next == '\\' || next == '\'' || core::is_space(next) || is_unixy_special(next)) {
        out.push_back(next);
        p += 2;
      } else {
        out.push_back(c);
        ++p;
      }
    } else {
      if (c == '=') {
        if (unixy_mode && !state.plain_word_seen) return parse_outcome::give_up;
        state.word_has_equals = true;
      }
      out.push_back(c);
      ++p;
    }
  }
  if (quote != 0) return parse_outcome::give_up;
  if (!state.word_is_empty() || state.last_was_empty_quoted) state.end_word();
  if (words->starts.empty()) return parse_outcome::nothing;
  if (words->starts.size() == 1 && is_shell_builtin(out.c_str(), unixy_mode, false))
    return parse_outcome::give_up;
  return parse_outcome::words;
}

}  // namespace exec
