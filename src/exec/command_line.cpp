// The command-line builder.  A command that needs no shell is split into
// words here (exec/simple_command.cpp) and started directly.  Everything else
// goes to the shell: a Unix-style shell gets "$(SHELL) $(.SHELLFLAGS)
// command", a line built with every special character escaped and split again
// by the same parser so that the command arrives as one argument; the
// command interpreter gets the command in a temporary batch file, since its
// own command-line parsing would undo any quoting done here.
#include "exec/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/alloc.h"
#include "core/char_class.h"
#include "exec/batch_file.h"
#include "graph/recipe.h"
#include "exec/shell_choice.h"
#include "exec/simple_command_internal.h"
#include "platform/paths.h"
#include "read/posix_mode.h"
#include "graph/rule_switches.h"
#include "run/messages.h"
#include "run/settings.h"
#include "vars/expand.h"

namespace exec {

namespace {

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
  bool saved = run::settings.warn_undefined;
  run::settings.warn_undefined = false;
  char* value = vars::expand_alloc(reference, file);
  run::settings.warn_undefined = saved;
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

bool debug_jobs() { return (run::settings.debug_mask & run::debug_jobs) != 0; }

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

// .ONESHELL through the command interpreter: the recipe's lines in one batch
// file.  The interpreter knows no line continuation, so a backslash-newline
// and the blanks after it join the two lines.
char** one_shell_batch(const char* command, std::string* batch_file) {
  std::string body;
  std::vector<size_t> line_starts;
  const char* p = command;
  while (*p != '\0') {
    while (*p == ' ' || *p == '\t' || *p == '-' || *p == '@' || *p == '+') ++p;
    line_starts.push_back(body.size());
    while (*p != '\0') {
      if (p[0] == '\\' && p[1] == '\n') {
        p += 2;
        while (core::is_blank(*p)) ++p;
        continue;
      }
      char c = *p++;
      body.push_back(c);
      if (c == '\n') break;
    }
  }
  *batch_file = create_batch_file(body);
  if (debug_jobs()) {
    std::printf("Batch file contents:\n\t@echo off\n");
    for (size_t index = 0; index < line_starts.size(); ++index) {
      size_t end = index + 1 < line_starts.size() ? line_starts[index + 1] : body.size();
      std::printf("\t%.*s", static_cast<int>(end - line_starts[index]), body.c_str() + line_starts[index]);
    }
    std::printf("\n");
    std::fflush(stdout);
  }
  return vector_from({std::string_view(*batch_file)});
}

// "shell flags command" with the shell's special characters escaped.  For a
// Unix-style shell the command's are escaped too and the line is split again,
// so the command becomes one argument.  For the command interpreter the
// command goes into a batch file when `batch_file` is given.
char** shell_vector(const char* command, char** next_command, const std::string& shell,
                    const std::string& flags, uint8_t line_flags, bool unixy_mode, std::string* batch_file) {
  std::string line;
  for (char c : shell) {
    if (is_shell_special(c, unixy_mode)) line.push_back('\\');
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
      // Kept escaped for a Unix-style shell; the interpreter has no line
      // continuation, so there the two lines are joined.
      if (unixy_mode) line += "\\\\\n";
      ++p;
      continue;
    }
    if (unixy_mode && (*p == '\\' || *p == '\'' || *p == '"' || core::is_space(*p) || is_unixy_special(*p))) {
      line.push_back('\\');
    }
    line.push_back(*p);
  }
  if (line.size() == command_start) return nullptr;
  if (run::settings.just_print && (line_flags & graph::line_recursive) == 0)
    return vector_from({std::string_view()});
  if (batch_file != nullptr) {
    const char* command_part = line.c_str() + command_start;
    *batch_file = create_batch_file(std::string(command_part) + "\n");
    if (debug_jobs()) {
      std::printf("Batch file contents:%s\n\t%s\n", "\n\t@echo off", command_part);
      std::fflush(stdout);
    }
    return vector_from({std::string_view(*batch_file)});
  }
  word_list words;
  if (parse_simple_command(line.c_str(), nullptr, unixy_mode, &words) != parse_outcome::words) return nullptr;
  return vector_from(words);
}

}  // namespace

char** make_command_vector(char* command, char** next_command, graph::file_node* file, uint8_t line_flags,
                           std::string* batch_file) {
  std::string shell = quiet_expansion("$(SHELL)", file);
  for (char& c : shell) {
    if (c == '\\') c = '/';
  }
  std::string flags = quiet_expansion("$(.SHELLFLAGS)", file);
  std::string ifs = quiet_expansion("$(IFS)", file);
  bool unixy_mode = unixy;

  if (next_command != nullptr) *next_command = nullptr;
  while (core::is_blank(*command)) ++command;
  if (*command == '\0') return nullptr;
  if (flags.empty()) flags = reader::posix_mode ? "-ec" : "-c";

  if (is_default_shell(shell) && ifs_is_plain(ifs) && (flags == "-c" || flags == "-ec")) {
    word_list words;
    switch (parse_simple_command(command, next_command, unixy_mode, &words)) {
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
  // Only a system with a command interpreter ever makes batch files.
  if (!has_command_interpreter) batch_file = nullptr;
  if (graph::single_shell_recipes) {
    if (batch_file != nullptr && (!is_unix_shell_name(shell.c_str()) || shell_not_found)) {
      return one_shell_batch(command, batch_file);
    }
    return one_shell_vector(command, shell, flags);
  }
  if (!batch_mode_shell && !shell_not_found) batch_file = nullptr;
  return shell_vector(command, next_command, shell, flags, line_flags, unixy_mode, batch_file);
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
