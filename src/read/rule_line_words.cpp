// The words of a rule line before expansion.  A name word keeps variable
// references whole, so "$(a:.c=.o): x" has the name word "$(a:.c=.o)".
#include "read/rule_line_internal.h"

#include <cstring>

#include "core/char_class.h"
#include "platform/drive_letters.h"

namespace reader {

namespace {

// Position after the reference whose '$' is at p[-1] and whose opener is *p.
const char* skip_reference(const char* p) {
  const char open = *p;
  const char close = open == '(' ? ')' : '}';
  unsigned depth = 1;
  for (++p; *p != '\0'; ++p) {
    if (*p == open) {
      ++depth;
    } else if (*p == close && --depth == 0) {
      return p + 1;
    }
  }
  return p;
}

// A colon that follows a letter standing first in the word or after '(',
// and comes before a separator, is part of a drive name such as C:/dir.
bool drive_colon(const char* word, const char* colon) {
  if (!platform::has_drive_letters() || colon == word) return false;
  if (colon[1] != '/' && colon[1] != '\\') return false;
  const char* letter = colon - 1;
  return core::is_alpha(*letter) && (letter == word || letter[-1] == '(');
}

const char* name_word_end(const char* word) {
  const char* p = word;
  for (;;) {
    // Only these characters end the word or need a closer look.
    p += std::strcspn(p, " \t=+?:$\\");
    const char c = *p;
    if (c == '\0' || core::is_blank(c) || c == '=') return p;
    if ((c == '+' || c == '?') && p[1] == '=') return p;
    if (c == ':') {
      if (!drive_colon(word, p)) return p;
      p += 2;
    } else if (c == '$') {
      if (p[1] == '(' || p[1] == '{') {
        p = skip_reference(p + 1);
      } else {
        p += p[1] != '\0' ? 2 : 1;
      }
    } else if (c == '\\' && (p[1] == ':' || p[1] == ';' || p[1] == '=' || p[1] == '\\')) {
      p += 2;
    } else {
      ++p;
    }
  }
}

}  // namespace

rule_word next_rule_word(const char* position) {
  const char* p = position;
  while (core::is_blank(*p)) ++p;
  rule_word word;
  word.start = p;
  switch (*p) {
    case '\0':
      word.kind = rule_word_end;
      return word;
    case ';':
      word.kind = rule_word_semicolon;
      word.length = 1;
      return word;
    case '=':
      word.kind = rule_word_assign;
      word.length = 1;
      return word;
    case ':':
      if (p[1] == '=') {
        word.kind = rule_word_assign;
        word.length = 2;
      } else if (p[1] == ':') {
        word.kind = rule_word_double_colon;
        word.length = 2;
      } else {
        word.kind = rule_word_colon;
        word.length = 1;
      }
      return word;
    case '!':
    case '+':
    case '?':
      if (p[1] == '=') {
        word.kind = rule_word_assign;
        word.length = 2;
        return word;
      }
      break;
    default:
      break;
  }
  word.kind = rule_word_name;
  word.length = static_cast<size_t>(name_word_end(p) - p);
  return word;
}

}  // namespace reader
