// Continuation joining, backslash quoting and comment removal, all done in
// place so that a line is never copied just to be edited.
#include "read/line_text.h"

#include <cstring>

#include "core/char_class.h"
#include "core/text.h"
#include "read/posix_mode.h"

namespace reader {

size_t backslashes_before(const char* start, const char* p) {
  const char* q = p;
  while (q > start && q[-1] == '\\') --q;
  return static_cast<size_t>(p - q);
}

void join_continued_lines(char* line) {
  char* newline = std::strchr(line, '\n');
  if (!newline) return;
  // `in` reads the original text, `out` writes the joined text; out never
  // passes in, so one left-to-right pass suffices.
  char* in = line;
  char* out = line;
  while (newline) {
    size_t length = static_cast<size_t>(newline - in);
    if (out != in) std::memmove(out, in, length);
    out += length;
    in = newline + 1;
    size_t backslashes = backslashes_before(line, out);
    out -= backslashes - backslashes / 2;
    if (backslashes % 2 == 0) {
      *out++ = '\n';
    } else {
      while (core::is_blank(*in)) ++in;
      if (!posix_mode) {
        while (out > line && core::is_blank(out[-1])) --out;
      }
      *out++ = ' ';
    }
    newline = std::strchr(in, '\n');
  }
  size_t rest = std::strlen(in);
  std::memmove(out, in, rest + 1);
}

namespace {

// Past the reference at `p`; at the end of the text when it is not closed.
char* skip_reference(char* p) {
  const char* end = core::reference_end(p);
  return end ? const_cast<char*>(end) : p + std::strlen(p);
}

}  // namespace

char* scan_unquoted(char* text, uint16_t classes) {
  uint16_t stop = static_cast<uint16_t>(classes | core::cc_nul);
  bool references = (classes & core::cc_dollar) != 0;
  char* p = text;
  for (;;) {
    while (!core::char_is(*p, stop)) ++p;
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

void strip_comment(char* line) {
  char* hash = scan_unquoted(line, core::cc_comment);
  if (hash) *hash = '\0';
}

}  // namespace reader
