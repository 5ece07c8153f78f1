// Saturating decimal parsing: a digit run of any length is read without
// overflow, so "-j99999999999" means "as many as allowed", never garbage.
#include "core/number_parse.h"

#include "core/char_class.h"

namespace core {

unsigned parse_decimal_saturating(const char* text, unsigned limit, const char** end) {
  unsigned value = 0;
  bool saturated = false;
  for (; is_digit(*text); ++text) {
    if (saturated) continue;
    const unsigned digit = static_cast<unsigned>(*text - '0');
    if (digit > limit || value > (limit - digit) / 10) {
      saturated = true;
      value = limit;
    } else {
      value = value * 10 + digit;
    }
  }
  if (end != nullptr) *end = text;
  return value;
}

}  // namespace core
