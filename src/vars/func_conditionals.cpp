// if, or and and.  Each argument is stripped of white space at both ends
// before it is expanded; an expansion that does not count is written where
// the result goes and then dropped, so no text is allocated for it.
#include "vars/functions_internal.h"

#include <cstring>

#include "core/char_class.h"
#include "vars/expand.h"

namespace vars {

namespace {

// Expands `text` without its leading and trailing white space at `output`;
// returns the start of the result (terminated) and sets *end past it.
char* expand_stripped(char* output, const char* text, char** end) {
  while (core::is_space(*text)) ++text;
  size_t length = std::strlen(text);
  while (length > 0 && core::is_space(text[length - 1])) --length;
  if (length == 0) {
    *output = '\0';
    *end = output;
    return output;
  }
  char* start = expand_into(output, text, static_cast<long>(length));
  *end = start + std::strlen(start);
  return start;
}

}  // namespace

char* func_if(char* output, char** args, const char*) {
  char* end;
  char* start = expand_stripped(output, args[0], &end);
  const char* chosen = start != end ? args[1] : args[2];
  if (!chosen) return start;
  start = expand_into(start, chosen, -1);
  return start + std::strlen(start);
}

char* func_or(char* output, char** args, const char*) {
  for (char** arg = args; *arg; ++arg) {
    char* end;
    output = expand_stripped(output, *arg, &end);
    if (end != output) return end;
  }
  return output;
}

char* func_and(char* output, char** args, const char*) {
  char* start = output;
  char* end = output;
  for (char** arg = args; *arg; ++arg) {
    start = expand_stripped(start, *arg, &end);
    if (end == start) return start;
  }
  return end;
}

}  // namespace vars
