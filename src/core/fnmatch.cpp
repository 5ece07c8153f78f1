// Wildcard matching of one name.  One pass with a single backtracking point:
// only the last '*' seen ever needs to take more text, because an earlier '*'
// could only give away what the later one takes.  Under fnm_pathname a '*'
// never takes a '/', so segments between slashes match independently and the
// single point stays enough.
#include "core/fnmatch.h"

#include <cstring>

#include "core/char_class.h"

namespace core {

namespace {

bool in_named_class(const char* name, size_t length, unsigned char c) {
  const char ch = static_cast<char>(c);
  auto is = [&](const char* word) {
    return std::strlen(word) == length && std::memcmp(name, word, length) == 0;
  };
  if (is("alpha")) return is_alpha(ch);
  if (is("digit")) return is_digit(ch);
  if (is("alnum")) return is_alnum(ch);
  if (is("upper")) return ch >= 'A' && ch <= 'Z';
  if (is("lower")) return ch >= 'a' && ch <= 'z';
  if (is("space")) return is_space(ch);
  if (is("blank")) return is_blank(ch);
  if (is("xdigit")) return is_digit(ch) || (to_lower(ch) >= 'a' && to_lower(ch) <= 'f');
  if (is("cntrl")) return c < 0x20 || c == 0x7f;
  if (is("print")) return c >= 0x20 && c < 0x7f;
  if (is("graph")) return c > 0x20 && c < 0x7f;
  if (is("punct")) return c > 0x20 && c < 0x7f && !is_alnum(ch);
  return false;
}

// Matches the bracket expression at `pattern` (just after its '[') against c.
// Returns the position after the closing ']', or null when the bracket has
// none (then the '[' is an ordinary character); *matched tells the outcome.
const char* match_bracket(const char* pattern, unsigned char c, int flags, bool* matched) {
  const char* p = pattern;
  bool negate = *p == '!' || *p == '^';
  if (negate) ++p;
  bool found = false;
  bool first = true;
  for (;;) {
    if (*p == '\0') return nullptr;
    if (*p == ']' && !first) break;
    first = false;
    if (*p == '[' && p[1] == ':') {
      const char* close = std::strstr(p + 2, ":]");
      if (close != nullptr) {
        if (in_named_class(p + 2, static_cast<size_t>(close - p - 2), c)) found = true;
        p = close + 2;
        continue;
      }
    }
    unsigned char low = static_cast<unsigned char>(*p);
    if (low == '\\' && !(flags & fnm_no_escape) && p[1] != '\0') low = static_cast<unsigned char>(*++p);
    ++p;
    unsigned char high = low;
    if (*p == '-' && p[1] != ']' && p[1] != '\0') {
      const char* end = p + 1;
      if (*end == '\\' && !(flags & fnm_no_escape) && end[1] != '\0') ++end;
      high = static_cast<unsigned char>(*end);
      p = end + 1;
    }
    if (low <= c && c <= high) found = true;
  }
  *matched = found != negate;
  return p + 1;
}

}  // namespace

int fnmatch(const char* pattern, const char* text, int flags) {
  const bool pathname = (flags & fnm_pathname) != 0;
  const char* p = pattern;
  const char* t = text;
  const char* star_pattern = nullptr;  // after the last '*'
  const char* star_text = nullptr;     // where that '*' stopped taking text
  auto leading_period = [&](const char* at) {
    return (flags & fnm_period) && *at == '.' && (at == text || (pathname && at[-1] == '/'));
  };
  for (;;) {
    if (*p == '*') {
      while (*p == '*') ++p;
      // A '*' may not take a leading period, so it can only match nothing here.
      if (leading_period(t)) {
        star_pattern = nullptr;
        continue;
      }
      star_pattern = p;
      star_text = t;
      continue;
    }
    if (*t == '\0') {
      if (*p == '\0') return fnm_match;
    } else if (*p != '\0') {
      const unsigned char c = static_cast<unsigned char>(*t);
      const bool special = (pathname && c == '/') || leading_period(t);
      if (*p == '?') {
        if (!special) {
          ++p;
          ++t;
          continue;
        }
      } else if (*p == '[') {
        bool matched = false;
        const char* after = match_bracket(p + 1, c, flags, &matched);
        if (after == nullptr) {
          if (c == '[') {
            ++p;
            ++t;
            continue;
          }
        } else if (matched && !special) {
          p = after;
          ++t;
          continue;
        }
      } else {
        const char* literal = p;
        if (*p == '\\' && !(flags & fnm_no_escape) && p[1] != '\0') ++literal;
        if (static_cast<unsigned char>(*literal) == c) {
          p = literal + 1;
          ++t;
          continue;
        }
      }
    }
    // Mismatch: let the last '*' take one more character, if it may.
    if (star_pattern == nullptr || *star_text == '\0' || (pathname && *star_text == '/')) return fnm_no_match;
    ++star_text;
    p = star_pattern;
    t = star_text;
  }
}

}  // namespace core
