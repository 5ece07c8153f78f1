// The command-line builder.  A command without any of the shell's special
// characters, built-in words or assignments is split into words here and
// started directly: one process start instead of two.  Everything else goes
// to the shell as "$(SHELL) $(.SHELLFLAGS) command"; that line is built with
// every special character escaped and split again by the same parser, so the
// command arrives as one argument.
#include "exec/command_line.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/alloc.h"
#include "core/char_class.h"
#include "exec/recipe.h"
#include "exec/shell_choice.h"
#include "platform/paths.h"
#include "read/posix_mode.h"
#include "read/rule_switches.h"
#include "run/messages.h"
#include "run/settings.h"
#include "vars/expand.h"

namespace exec {

namespace {

constexpr const char* unixy_special_chars = "#;\"*?[]&|<>(){}$`^";

constexpr const char* unixy_builtins[] = {
    "cd",   "eval",     "exec",  "exit",   "login", "logout",   "set",   "umask", "wait",
    "while", "for",     "case",  "if",     ":",     ".",        "break", "continue", "export",
    "read", "readonly", "shift", "times",  "trap",  "switch",   "test",
};

bool is_special(char c) { return c != '\0' && std::strchr(unixy_special_chars, c) != nullptr; }

bool is_builtin(const char* word) {
  for (const char* builtin : unixy_builtins) {
    if (std::strcmp(word, builtin) == 0) return true;
  }
  return false;
}

enum class parse_outcome { words, nothing, give_up };

// Words collected by the direct parse, separated by terminators.
struct word_list {
  std::string text;
  std::vector<size_t> starts;
};

// The direct parse of `text`; see the file comment.  `next_command` as for
// make_command_vector.
parse_outcome parse_simple_command(const char* text, char** next_command, word_list* words) {
  const char* p = text;
  char quote = 0;
  bool last_was_empty_quoted = false;
  size_t word_start = 0;
  words->text.clear();
  words->starts.clear();
  auto end_word = [&]() {
    words->text.push_back('\0');
    words->starts.push_back(word_start);
    word_start = words->text.size();
  };
  auto first_word_is_builtin = [&]() { return is_builtin(words->text.c_str() + words->starts[0]); };
  while (*p != '\0') {
    char c = *p;
    if (quote != 0) {
      if (c == quote) {
        quote = 0;
        if (words->text.size() == word_start) last_was_empty_quoted = true;
        ++p;
      } else if (c == '\\' && p[1] == '\n') {
        if (quote == '\'') words->text.append(p, 2);
        p += 2;
      } else if (c == '\n' && next_command != nullptr) {
        *next_command = const_cast<char*>(p);
        return parse_outcome::give_up;  // the quote is still open
      } else if (quote == '"' && (c == '\\' || c == '$' || c == '`')) {
        return parse_outcome::give_up;
      } else {
        words->text.push_back(c);
        ++p;
      }
      continue;
    }
    if (is_special(c)) return parse_outcome::give_up;
    if (c == '\n' && reader::single_shell_recipes) return parse_outcome::give_up;
    if (c == ' ' || c == '\t') {
      end_word();
      last_was_empty_quoted = false;
      if (words->starts.size() == 1 && first_word_is_builtin()) return parse_outcome::give_up;
      while (*p == ' ' || *p == '\t') ++p;
      continue;
    }
    if (c == '\n') {
      if (next_command != nullptr) {
        *next_command = const_cast<char*>(p);
        break;
      }
      words->text.push_back(c);
      ++p;
    } else if (c == '\'' || c == '"') {
      quote = c;
      ++p;
    } else if (c == '\\') {
      char next = p[1];
      if (next == '\n') {
        p += 2;
        if (words->text.size() == word_start) {
          while (*p == ' ' || *p == '\t') ++p;
        }
      } else if (next == '\0') {
        ++p;
      } else if (next == '\\' || next == '\'' || core::is_space(next) || is_special(next)) {
        words->text.push_back(next);
        p += 2;
      } else {
        words->text.push_back(c);
        ++p;
      }
    } else if (c == '=' && words->starts.empty()) {
      // An assignment before the command: only the shell can do it.
      return parse_outcome::give_up;
    } else {
      words->text.push_back(c);
      ++p;
    }
  }
  if (quote != 0) return parse_outcome::give_up;
  if (words->text.size() > word_start || last_was_empty_quoted) end_word();
  if (words->starts.empty()) return parse_outcome::nothing;
  if (words->starts.size() == 1 && first_word_is_builtin()) return parse_outcome::give_up;
  return parse_outcome::words;
}

// One allocation for the texts (element 0) and one for the vector.
char** vector_from(const std::vector<std::string_view>& args) {
  size_t total = 0;
  for (std::string_view arg : args) total += arg.size() + 1;
  char* text = static_cast<char*>(core::alloc_or_die(total > 0 ? total : 1));
  char** argv = static_cast<char**>(core::alloc_or_die((args.size() + 1) * sizeof(char*)));
  char* at = text;
  for (size_t index = 0; index < args.size(); ++index) {
    if (!args[index].empty()) std::memcpy(at, args[index].data(), args[index].size());
    at[args[index].size()] = '\0';
    argv[index] = at;
    at += args[index].size() + 1;
  }
  argv[args.size()] = nullptr;
  return argv;
}

char** vector_from(const word_list& words) {
  std::vector<std::string_view> args;
  args.reserve(words.starts.size());
  for (size_t start : words.starts) args.emplace_back(words.text.c_str() + start);
  return vector_from(args);
}

// The expansion of one of SHELL, .SHELLFLAGS and IFS, with undefined-variable
// warnings off.
std::string quiet_expansion(const char* reference, graph::file_node* file) {
  int saved = run::opt_warn_undefined;
  run::opt_warn_undefined = 0;
  char* value = vars::expand_alloc(reference, file);
  run::opt_warn_undefined = saved;
  std::string copy(value);
  std::free(value);
  return copy;
}

bool is_default_shell(const std::string& shell) {
  if (shell == default_shell) return true;
  return platform::absolute_path(shell.c_str()) == platform::absolute_path(default_shell.c_str());
}

bool ifs_is_plain(const std::string& ifs) {
  for (char c : ifs) {
    if (c != ' ' && c != '\t' && c != '\n') return false;
  }
  return true;
}

// .ONESHELL: the whole recipe as one script, each line without its leading
// blanks and flag characters (a Unix-style shell would take them literally).
char** one_shell_vector(const char* command, const std::string& shell, const std::string& flags) {
  std::string script;
  if (is_unix_shell_name(shell.c_str())) {
    const char* p = command;
    while (*p != '\0') {
      while (*p == ' ' || *p == '\t' || *p == '-' || *p == '@' || *p == '+') ++p;
      size_t backslashes = 0;
      while (*p != '\0') {
        char c = *p++;
        script.push_back(c);
        if (c == '\n' && backslashes % 2 == 0) break;
        backslashes = c == '\\' ? backslashes + 1 : 0;
      }
    }
  } else {
    script = command;
  }
  std::vector<std::string_view> args;
  args.emplace_back(shell);
  size_t at = 0;
  while (at < flags.size()) {
    while (at < flags.size() && core::is_blank(flags[at])) ++at;
    size_t end = at;
    while (end < flags.size() && !core::is_blank(flags[end])) ++end;
    if (end > at) args.emplace_back(flags.data() + at, end - at);
    at = end;
  }
  args.emplace_back(script);
  return vector_from(args);
}

// "shell flags command" with the command's special characters escaped, split
// again so the command becomes one argument.
char** shell_vector(const char* command, char** next_command, const std::string& shell,
                    const std::string& flags, uint8_t line_flags) {
  std::string line;
  for (char c : shell) {
    if (is_special(c)) line.push_back('\\');
    line.push_back(c);
  }
  line.push_back(' ');
  line += flags;
  line.push_back(' ');
  size_t command_start = line.size();
  for (const char* p = command; *p != '\0'; ++p) {
    if (*p == '\n' && next_command != nullptr) {
      *next_command = const_cast<char*>(p);
      break;
    }
    if (*p == '\\' && p[1] == '\n') {
      line += "\\\\\n";
      ++p;
      continue;
    }
    if (*p == '\\' || *p == '\'' || *p == '"' || core::is_space(*p) || is_special(*p)) line.push_back('\\');
    line.push_back(*p);
  }
  if (line.size() == command_start) return nullptr;
  if (run::opt_just_print && (line_flags & line_recursive) == 0) return vector_from({std::string_view()});
  word_list words;
  if (parse_simple_command(line.c_str(), nullptr, &words) != parse_outcome::words) return nullptr;
  return vector_from(words);
}

}  // namespace

char** make_command_vector(char* command, char** next_command, graph::file_node* file, uint8_t line_flags) {
  if (!unixy) run::msg_fatal(nullptr, 0, "commands for the command interpreter are not yet supported");
  std::string shell = quiet_expansion("$(SHELL)", file);
  for (char& c : shell) {
    if (c == '\\') c = '/';
  }
  std::string flags = quiet_expansion("$(.SHELLFLAGS)", file);
  std::string ifs = quiet_expansion("$(IFS)", file);

  if (next_command != nullptr) *next_command = nullptr;
  while (core::is_blank(*command)) ++command;
  if (*command == '\0') return nullptr;
  if (flags.empty()) flags = reader::posix_mode ? "-ec" : "-c";

  if (is_default_shell(shell) && ifs_is_plain(ifs) && (flags == "-c" || flags == "-ec")) {
    word_list words;
    switch (parse_simple_command(command, next_command, &words)) {
      case parse_outcome::words:
        return vector_from(words);
      case parse_outcome::nothing:
        return nullptr;
      case parse_outcome::give_up:
        break;
    }
  }
  if (next_command != nullptr) *next_command = nullptr;
  while (core::is_space(*command)) ++command;
  if (*command == '\0') return nullptr;
  if (reader::single_shell_recipes) return one_shell_vector(command, shell, flags);
  return shell_vector(command, next_command, shell, flags, line_flags);
}

void free_command_vector(char** argv) {
  if (argv == nullptr) return;
  std::free(argv[0]);
  std::free(argv);
}

bool is_no_op_command(char* const* argv) {
  return argv[0] != nullptr && is_unix_shell_name(argv[0]) && argv[1] != nullptr &&
         (std::strcmp(argv[1], "-c") == 0 || std::strcmp(argv[1], "-ec") == 0) && argv[2] != nullptr &&
         std::strcmp(argv[2], ":") == 0 && argv[3] == nullptr;
}

}  // namespace exec
