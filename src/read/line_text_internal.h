// Editing one logical line in place: continuation joining, the backslash
// quoting of special characters, and comment removal.
#pragma once

#include <cstddef>
#include <cstdint>

namespace reader {

// Collapses backslash-newlines in place: an odd run of backslashes before a
// newline joins the lines with one space (blanks around it dropped, those
// before it kept under .POSIX); every run keeps half its backslashes.
void join_continued_lines(char* line);
// Cuts the line at its first unquoted '#'.
void strip_comment(char* line);

}  // namespace reader
