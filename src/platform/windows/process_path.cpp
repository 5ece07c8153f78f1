// PATH on Windows: makefiles may write the list with ':' or ';', and drive
// letters and quoted components carry colons of their own.
#include "platform/process_path.h"

#include <stdlib.h>

namespace platform {

namespace {

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The next ':' or ';' at or after `p`, or null.
char* next_separator(char* p) {
  for (; *p; ++p) {
    if (*p == ':' || *p == ';') return p;
  }
  return nullptr;
}

}  // namespace

void path_list_to_windows(char* list, char separator) {
  char* p = list;
  while (*p) {
    char* end = next_separator(p);
    if (!end) return;
    if (end - p == 1 && is_letter(p[0]) && *end == ':') {
      // A drive letter: its colon stays, the next separator is the one.
      end = next_separator(end + 1);
    } else if (end - p > 1 && p[0] == '"') {
      // A quoted directory may hold separators of its own.
      char* q = p + 1;
      while (*q && *q != '"') ++q;
      end = next_separator(q);
    }
    if (!end) return;
    *end = separator;
    p = end + 1;
  }
}

void set_process_path(const char* value) {
  // The run-time library copies the text and updates the system's own block,
  // which process creation and SearchPathA read.
  _putenv_s("PATH", value);
}

}  // namespace platform
