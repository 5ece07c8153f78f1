// Decimal numbers from outside input (switch arguments, MAKELEVEL,
// MAKE_RESTARTS): no overflow, out-of-range values saturate.
#pragma once

namespace core {

// Value of the decimal digits at the start of `text` (0 when there are none),
// saturated at `limit`; *end, when given, is set just past the digits.
unsigned parse_decimal_saturating(const char* text, unsigned limit, const char** end);

}  // namespace core
