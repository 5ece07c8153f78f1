// The data-base print of a recipe: the lines are printed as the reader kept
// them, so a line continued with a backslash keeps its newline inside it.
#include "graph/recipe_print_internal.h"

#include <cstdio>

#include "graph/recipe.h"
#include "vars/variables.h"

namespace graph {

namespace {

// End of the logical line starting at `line`: the first newline not escaped
// by an odd number of backslashes, or the end of the text.
const char* logical_line_end(const char* line) {
  const char* c = line;
  size_t backslashes = 0;
  for (; *c != '\0'; ++c) {
    if (*c == '\n' && backslashes % 2 == 0) break;
    backslashes = *c == '\\' ? backslashes + 1 : 0;
  }
  return c;
}

}  // namespace

void print_recipe(const recipe* shown) {
  std::fputs("#  recipe to execute", stdout);
  if (shown->location.file == nullptr) {
    std::fputs(" (built-in):\n", stdout);
  } else {
    std::printf(" (from '%s', line %lu):\n", shown->location.file, shown->location.line);
  }
  const char* line = shown->text != nullptr ? shown->text : "";
  while (*line != '\0') {
    const char* end = logical_line_end(line);
    std::putchar(vars::recipe_prefix);
    std::fwrite(line, 1, static_cast<size_t>(end - line), stdout);
    std::putchar('\n');
    line = *end == '\0' ? end : end + 1;
  }
}

}  // namespace graph
