// Backslash quoting inside text: finding the first character of a class that
// no backslash quotes, halving the quoting backslashes on the way.
#pragma once

#include <cstddef>
#include <cstdint>

namespace core {

// Number of backslashes right before `p`, not looking before `start`.
size_t backslashes_before(const char* start, const char* p);

// First character of `classes` (core::cc_*; the end of text always counts)
// not quoted by a backslash, or null at the end.  Quoting backslashes are
// halved in place; with cc_dollar, $(...) and ${...} are skipped whole.
char* scan_unquoted(char* text, uint16_t classes);

}  // namespace core
