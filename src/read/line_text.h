// Editing one logical line in place: continuation joining, the backslash
// quoting of special characters, and comment removal.
#pragma once

#include <cstddef>
#include <cstdint>

namespace reader {

// Number of backslashes right before `p`, not looking before `start`.
size_t backslashes_before(const char* start, const char* p);

// Collapses backslash-newlines in place: an odd run of backslashes before a
// newline joins the lines with one space (blanks around it dropped, those
// before it kept under .POSIX); every run keeps half its backslashes.
void join_continued_lines(char* line);
// First character of `classes` (core::cc_*; the end of text always counts)
// not quoted by a backslash, or null at the end.  Quoting backslashes are
// halved in place; with cc_dollar, $(...) and ${...} are skipped whole.
char* scan_unquoted(char* text, uint16_t classes);
// Cuts the line at its first unquoted '#'.
void strip_comment(char* line);

}  // namespace reader
