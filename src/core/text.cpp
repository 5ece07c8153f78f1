// General text helpers: word scanning, joining and the two comparisons that
// other subsystems share.
#include "core/text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/alloc.h"
#include "core/char_class.h"

namespace core {

namespace {

// The buffer concat_strings returns; it only grows and is reused.
char* concat_buffer = nullptr;
size_t concat_size = 0;

}  // namespace

// No piece may point into an earlier result, because that text lies in the buffer being
// overwritten. A caller that needs the result past the next call must copy it.
const char* concat_strings(int count, ...) {
  va_list args;
  va_start(args, count);
  size_t used = 0;
  for (int i = 0; i < count; ++i) {
    const char* piece = va_arg(args, const char*);
    if (!piece || !*piece) continue;
    size_t length = std::strlen(piece);
    // The extra byte keeps room for the terminator, which is written only after the last piece.
    if (used + length + 1 > concat_size) {
      // Doubling the sum of old size and piece length makes one step enough for a piece of any
      // length: from an empty buffer, 200 bytes give 2 * (60 + 200) = 520.
      concat_size = 2 * ((concat_size ? concat_size : 60) + length);
      concat_buffer = static_cast<char*>(realloc_or_die(concat_buffer, concat_size));
    }
    std::memcpy(concat_buffer + used, piece, length);
    used += length;
  }
  va_end(args);
  // Reached when no call so far had a non-empty piece; the terminator still needs a place, so the
  // result is "" and not null.
  if (!concat_buffer) {
    concat_size = 2 * 60;
    concat_buffer = static_cast<char*>(alloc_or_die(concat_size));
  }
  concat_buffer[used] = '\0';
  return concat_buffer;
}

const char* skip_blanks(const char* text) {
  while (is_blank(*text)) ++text;
  return text;
}

char* skip_blanks(char* text) {
  while (is_blank(*text)) ++text;
  return text;
}

const char* word_end(const char* text) {
  while (*text && !is_blank(*text)) ++text;
  return text;
}

const char* next_word(const char** cursor, size_t* length) {
  const char* start = skip_blanks(*cursor);
  if (!*start) {
    *cursor = start;
    // *length stays unset here, and the cursor rests on the terminator, so a further call returns
    // null again.
    return nullptr;
  }
  const char* end = word_end(start);
  *cursor = end;
  *length = static_cast<size_t>(end - start);
  return start;
}

const char* last_word(const char* text, size_t length, size_t* word_length) {
  const char* end = text + length;
  while (end > text && is_blank(end[-1])) --end;
  if (end == text) return nullptr;
  const char* start = end - 1;
  while (start > text && !is_blank(start[-1])) --start;
  *word_length = static_cast<size_t>(end - start);
  return start;
}

const char* find_char_before(const char* start, int c, const char* end) {
  // Without this test a reversed range would turn into a huge unsigned length for memchr.
  if (start >= end) return nullptr;
  return static_cast<const char*>(std::memchr(start, c, static_cast<size_t>(end - start)));
}

void print_spaces(unsigned n) {
  while (n-- > 0) std::putchar(' ');
}

int compare_ci_prefix(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    unsigned char ca = static_cast<unsigned char>(to_lower(a[i]));
    unsigned char cb = static_cast<unsigned char>(to_lower(b[i]));
    if (ca != cb) return ca - cb;
    // Both bytes are equal here, so one zero test ends the comparison for both strings.
    if (!ca) break;
  }
  return 0;
}

int compare_for_sort(const char* a, const char* b) {
  // The first bytes decide as signed values, so bytes above 127 sort before
  // ASCII there; after an equal first byte the order is plain unsigned.
  signed char first_a = static_cast<signed char>(*a);
  signed char first_b = static_cast<signed char>(*b);
  // A first byte of 0xC3 counts as -61 and so sorts even before an empty string, whose first byte
  // is 0.
  if (first_a != first_b) return first_a - first_b;
  return std::strcmp(a, b);
}

const char* reference_end(const char* p) {
  char open = p[1];
  if (open == '\0') return nullptr;
  if (open != '(' && open != '{') return p + 2;
  char close = open == '(' ? ')' : '}';
  int depth = 1;
  // In "$(a$(b)c)" the depth runs 1, 2, 1, 0 and the result is p + 9; in "${a)}" the ")" is passed
  // over.
  for (p += 2; *p; ++p) {
    if (*p == open) {
      ++depth;
    } else if (*p == close && --depth == 0) {
      return p + 1;
    }
  }
  return nullptr;
}

}  // namespace core
