// The character classes read by the reader, the expansion engine and the
// function-call parser: one 16-bit mask per byte value, ASCII only.
#pragma once

#include <cstdint>

namespace core {

enum : uint16_t {
  cc_nul = 0x0001,
  cc_blank = 0x0002,      // space, tab
  cc_space = 0x0004,      // space, tab, newline, vertical tab, form feed, carriage return
  cc_comment = 0x0008,    // #
  cc_semicolon = 0x0010,  // ;
  cc_equals = 0x0020,     // =
  cc_colon = 0x0040,      // :
  cc_percent = 0x0080,    // %
  cc_bar = 0x0100,        // |
  cc_dot = 0x0200,        // .
  cc_comma = 0x0400,      // ,
  cc_fn_name = 0x2000,    // letters, digits, '-', '.', '_'
  cc_dollar = 0x4000,     // $
  cc_dir_sep = 0x8000,    // / and backslash
};

extern uint16_t char_class_map[256];

// Fills char_class_map; called once at start-up (tests may call it again).
void build_char_class_map();

inline bool char_is(char c, uint16_t mask) {
  return (char_class_map[static_cast<unsigned char>(c)] & mask) != 0;
}
inline bool is_blank(char c) { return c == ' ' || c == '\t'; }
inline bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }
inline bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool is_alnum(char c) { return is_alpha(c) || is_digit(c); }
inline char to_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
inline char to_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace core
