// The byte classes behind char_is(); filled once at start-up.
#include "core/char_class.h"

namespace core {

// All zero until build_char_class_map runs, so char_is answers false for every byte before that.
uint16_t char_class_map[256];

void build_char_class_map() {
  for (int c = 0; c < 256; ++c) {
    uint16_t mask = 0;
    // Bytes from 128 up match none of the tests below, whether char is signed or not, and keep
    // mask 0.
    char ch = static_cast<char>(c);
    if (is_alnum(ch) || ch == '-' || ch == '.' || ch == '_') mask |= cc_fn_name;
    if (is_blank(ch)) mask |= cc_blank;
    if (is_space(ch)) mask |= cc_space;
    // Plain assignment drops earlier bits, so a repeated call rebuilds the same map.
    char_class_map[c] = mask;
  }
  // From here bits are OR-ed in to keep those set by the loop: '.' ends as 0x2000 | 0x0200 =
  // 0x2200.
  char_class_map[0] |= cc_nul;
  char_class_map[static_cast<unsigned char>('#')] |= cc_comment;
  char_class_map[static_cast<unsigned char>(';')] |= cc_semicolon;
  char_class_map[static_cast<unsigned char>('=')] |= cc_equals;
  char_class_map[static_cast<unsigned char>(':')] |= cc_colon;
  char_class_map[static_cast<unsigned char>('%')] |= cc_percent;
  char_class_map[static_cast<unsigned char>('|')] |= cc_bar;
  char_class_map[static_cast<unsigned char>('.')] |= cc_dot;
  char_class_map[static_cast<unsigned char>(',')] |= cc_comma;
  char_class_map[static_cast<unsigned char>('$')] |= cc_dollar;
  char_class_map[static_cast<unsigned char>('/')] |= cc_dir_sep;
  char_class_map[static_cast<unsigned char>('\\')] |= cc_dir_sep;
}

}  // namespace core
