// Finding unquoted characters in place, so that quoted text is never copied
// just to be unquoted.
#include "core/unquote.h"

#include <cstring>

#include "core/char_class.h"
#include "core/text.h"

namespace core {

size_t backslashes_before(const char* start, const char* p) {
  const char* q = p;
  while (q > start && q[-1] == '\\') --q;
  return static_cast<size_t>(p - q);
}

namespace {

// Past the reference at `p`; at the end of the text when it is not closed.
char* skip_reference(char* p) {
  const char* end = reference_end(p);
  return end ? const_cast<char*>(end) : p + std::strlen(p);
}

}  // namespace

char* scan_unquoted(char* text, uint16_t classes) {
  uint16_t stop = static_cast<uint16_t>(classes | cc_nul);
  bool references = (classes & cc_dollar) != 0;
  char* p = text;
  for (;;) {
    while (!char_is(*p, stop)) ++p;
    if (*p == '\0') return nullptr;
    if (references && *p == '$') {
      p = skip_reference(p);
      continue;
    }
    size_t backslashes = backslashes_before(text, p);
    if (backslashes == 0) return p;
    // Half the backslashes stay; with an odd run the last one quoted the
    // character, which then counts as ordinary text.
    size_t removed = (backslashes + 1) / 2;
    std::memmove(p - removed, p, std::strlen(p) + 1);
    p -= removed;
    if (backslashes % 2 == 0) return p;
    ++p;
  }
}

}  // namespace core
