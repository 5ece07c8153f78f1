// Splitting a recipe's text into command lines and their flags.  A newline
// escaped by an odd number of backslashes stays inside its line: the shell
// (or the direct parse) deals with the continuation.
#include <cstdlib>
#include <cstring>

#include "core/alloc.h"
#include "graph/recipe.h"
#include "graph/rule_switches.h"
#include "run/messages.h"

namespace graph {

namespace {

enum : size_t { max_lines = 65535 };

// End of the command line starting at `line`: the first unescaped newline
// or the terminator.
const char* command_line_end(const char* line) {
  size_t backslashes = 0;
  const char* c = line;
  for (; *c != '\0'; ++c) {
    if (*c == '\n' && backslashes % 2 == 0) break;
    backslashes = *c == '\\' ? backslashes + 1 : 0;
  }
  return c;
}

char* copy_range(const char* start, size_t length) {
  char* copy = static_cast<char*>(core::alloc_or_die(length + 1));
  std::memcpy(copy, start, length);
  copy[length] = '\0';
  return copy;
}

uint8_t line_flags(const char* line) {
  uint8_t flags = 0;
  const char* c = line;
  for (;; ++c) {
    if (*c == '-') {
      flags |= line_ignore_errors;
    } else if (*c == '@') {
      flags |= line_silent;
    } else if (*c == '+') {
      flags |= line_recursive;
    } else if (*c != ' ' && *c != '\t') {
      break;
    }
  }
  if ((flags & line_recursive) == 0 &&
      (std::strstr(c, "$(MAKE)") != nullptr || std::strstr(c, "${MAKE}") != nullptr)) {
    flags |= line_recursive;
  }
  return flags;
}

}  // namespace

void split_recipe(recipe* split) {
  if (split == nullptr || split->cmd_lines != nullptr) return;
  const char* text = split->text != nullptr ? split->text : "";
  size_t count = 0;
  size_t capacity = 5;
  char** lines = static_cast<char**>(core::alloc_or_die(capacity * sizeof(char*)));
  if (graph::single_shell_recipes) {
    size_t length = std::strlen(text);
    if (length > 0 && text[length - 1] == '\n') --length;
    lines[count++] = copy_range(text, length);
  } else {
    const char* line = text;
    while (*line != '\0') {
      const char* end = command_line_end(line);
      // Doubling keeps a long recipe linear: a fixed step would copy the
      // whole array again every few lines.
      if (count == capacity) {
        capacity *= 2;
        lines = static_cast<char**>(core::realloc_or_die(lines, capacity * sizeof(char*)));
      }
      lines[count++] = copy_range(line, static_cast<size_t>(end - line));
      line = *end == '\0' ? end : end + 1;
    }
  }
  if (count > max_lines) {
    run::msg_fatal(&split->location, "Recipe has too many lines (%ud)", static_cast<unsigned>(count));
  }
  if (count > 0) lines = static_cast<char**>(core::realloc_or_die(lines, count * sizeof(char*)));
  split->line_modes = static_cast<uint8_t*>(core::alloc_or_die(count > 0 ? count : 1));
  split->has_recursive_line = false;
  for (size_t index = 0; index < count; ++index) {
    split->line_modes[index] = line_flags(lines[index]);
    if ((split->line_modes[index] & line_recursive) != 0) split->has_recursive_line = true;
  }
  split->cmd_lines = lines;
  split->line_count = static_cast<uint16_t>(count);
}

}  // namespace graph
