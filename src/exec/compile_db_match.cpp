// Which commands are compile commands.  Only what the command line itself
// shows counts: the program's name (or the makefile's own $(CC)), a "-c"
// and exactly one source; a link or a multi-source compile is left out.
#include "exec/compile_db_match_internal.h"

#include <cstring>

#include "core/char_class.h"
#include "core/text.h"
#include "exec/shell_choice.h"
#include "platform/paths.h"

namespace exec {

namespace {

constexpr std::string_view compiler_names[] = {"cc", "gcc", "g++", "c++", "clang", "clang++"};
constexpr std::string_view source_suffixes[] = {".c", ".cc", ".cpp", ".cxx", ".C", ".m"};
// Options whose value is the next argument: that value is never the source.
constexpr std::string_view options_with_value[] = {
    "-o",          "-I",         "-D",      "-U",    "-include", "-imacros", "-isystem",
    "-iquote",     "-idirafter", "-MF",     "-MT",   "-MQ",      "-x",       "-Xpreprocessor",
    "-Xassembler", "-Xlinker",   "-Xclang", "-arch", "-target"};

bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// "-12", "-14.0.1": a version suffix.
bool is_version_suffix(std::string_view rest) {
  if (rest.size() < 2 || rest[0] != '-' || !core::is_digit(rest[1])) return false;
  for (char c : rest.substr(1)) {
    if (!core::is_digit(c) && c != '.') return false;
  }
  return true;
}

bool is_source_name(std::string_view arg) {
  for (std::string_view suffix : source_suffixes) {
    // The name must be longer than the suffix, so a bare ".c" is no source. The comparison minds
    // case, which is why ".C" has its own place in the list.
    if (arg.size() > suffix.size() && ends_with(arg, suffix)) return true;
  }
  return false;
}

bool takes_value(std::string_view arg) {
  for (std::string_view option : options_with_value) {
    if (arg == option) return true;
  }
  return false;
}

}  // namespace

bool is_compiler_name(std::string_view program) {
  size_t base = program.size();
  while (base > 0 && !platform::is_dir_separator(program[base - 1])) --base;
  std::string_view name = program.substr(base);
  // The strict length test leaves a program named just ".exe" whole instead of reducing it to an
  // empty name.
  if (name.size() > 4 && core::compare_ci_prefix(name.data() + name.size() - 4, ".exe", 4) == 0) {
    name.remove_suffix(4);
  }
  for (std::string_view compiler : compiler_names) {
    for (size_t at = name.find(compiler); at != std::string_view::npos; at = name.find(compiler, at + 1)) {
      if (at > 0 && name[at - 1] != '-') continue;
      std::string_view rest = name.substr(at + compiler.size());
      if (rest.empty() || is_version_suffix(rest)) return true;
    }
  }
  return false;
}

bool is_compiler_value(std::string_view program, std::string_view value) {
  while (!value.empty() && core::is_space(value.front())) value.remove_prefix(1);
  while (!value.empty() && core::is_space(value.back())) value.remove_suffix(1);
  // The whole trimmed value is compared, so "tool -m32" does not match the program "tool". An
  // empty program is refused first, since it would equal an empty value.
  return !program.empty() && program == value;
}

bool read_compile_shape(const std::vector<std::string>& args, compile_entry* entry) {
  bool compile_only = false;
  const std::string* source = nullptr;
  std::string_view output;
  bool has_output = false;
  for (size_t i = 1; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (arg == "-c") {
      compile_only = true;
    } else if (takes_value(arg)) {
      if (arg == "-o" && i + 1 < args.size()) {
        output = args[i + 1];
        has_output = true;
      }
      // Steps over the value, so that in "-include pre.c -c a.c" only a.c is taken as the source.
      // After a trailing option this merely ends the loop.
      ++i;
    } else if (arg.size() > 2 && arg.substr(0, 2) == "-o") {
      output = arg.substr(2);
      has_output = true;
    } else if (!arg.empty() && arg[0] != '-' && is_source_name(arg)) {
      if (source != nullptr) return false;
      source = &args[i];
    }
  }
  if (!compile_only || source == nullptr) return false;
  // The entry is filled only once every test has passed; a false return leaves it as it was.
  entry->arguments = args;
  entry->file = *source;
  entry->output = output;
  entry->has_output = has_output;
  return true;
}

const char* shell_script_of(char* const* argv) {
  if (argv[0] == nullptr || argv[0][0] == '\0' || !is_unix_shell_name(argv[0])) return nullptr;
  bool command_flag = false;
  size_t i = 1;
  // Stops at the first argument that is no option, which is the script if a "c" flag was seen: "sh
  // -e -c text" and "sh -ec text" both give "text". Long options such as "--norc" are skipped
  // without counting their "c".
  for (; argv[i] != nullptr && argv[i][0] == '-' && argv[i][1] != '\0'; ++i) {
    if (argv[i][1] != '-' && std::strchr(argv[i], 'c') != nullptr) command_flag = true;
  }
  // With nothing after the flags this is the vector's closing null, so the caller sees no script.
  return command_flag ? argv[i] : nullptr;
}

}  // namespace exec
