// Continuation joining, backslash quoting and comment removal, all done in
// place so that a line is never copied just to be edited.
#include "read/line_text_internal.h"

#include <cstring>

#include "core/char_class.h"
#include "core/text.h"
#include "core/unquote.h"
#include "read/posix_mode.h"

namespace reader {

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
    size_t backslashes = core::backslashes_before(line, out);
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

void strip_comment(char* line) {
  char* hash = core::scan_unquoted(line, core::cc_comment);
  if (hash) *hash = '\0';
}

}  // namespace reader
