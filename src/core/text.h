// General text helpers shared by every subsystem.
#pragma once

#include <cstddef>

namespace core {

// Joins `count` strings (null and empty ones skipped) into a buffer owned by
// the helper and reused (overwritten) by the next call.
const char* concat_strings(int count, ...);
// First character that is not a space or tab.
const char* skip_blanks(const char* text);
char* skip_blanks(char* text);
// First space, tab or end of text.
const char* word_end(const char* text);
// Skips spaces and tabs at *cursor; null at the end of the text, else the word's
// start, with *cursor moved past the word and *length set to its length.
const char* next_word(const char** cursor, size_t* length);
// The last word of the `length` bytes at `text`, found from the end: null when
// they hold only spaces and tabs, else its start with *word_length set.
const char* last_word(const char* text, size_t length, size_t* word_length);
// Past the $ reference starting at `p` (a '$'): $(...) or ${...} up to its
// matching closer, counting only the opener's own kind of bracket, else the
// $ and one character; null when the text ends inside the reference.
const char* reference_end(const char* p);
// First occurrence of `c` in [start, end), or null.
const char* find_char_before(const char* start, int c, const char* end);
// Writes n spaces to standard output.
void print_spaces(unsigned n);
// Compares `n` bytes with ASCII letters folded to lower case (strncasecmp-like).
int compare_ci_prefix(const char* a, const char* b, size_t n);
// Sort order of the sort function: differing first bytes compare as signed
// 8-bit values, otherwise the whole strings compare byte-wise unsigned.
int compare_for_sort(const char* a, const char* b);

}  // namespace core
