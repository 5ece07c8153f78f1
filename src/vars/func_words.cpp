// word, wordlist, words, firstword, lastword and sort.  Words are split at
// spaces and tabs only: a newline is an ordinary character inside a word.
#include "vars/functions_internal.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <vector>

#include "core/char_class.h"
#include "core/number_parse.h"
#include "core/text.h"
#include "run/messages.h"
#include "vars/expand.h"
#include "vars/function_call_internal.h"

namespace vars {

namespace {

// The index argument of word and wordlist: decimal digits once white space is
// stripped at both ends, else fatal with `complaint`.  Too large a value
// saturates, so it selects past every word instead of wrapping around.
unsigned word_index(const char* text, const char* complaint) {
  const char* start = text;
  while (core::is_space(*start)) ++start;
  const char* end = start + std::strlen(start);
  while (end > start && core::is_space(end[-1])) --end;
  const char* digits_end = start;
  while (digits_end < end && core::is_digit(*digits_end)) ++digits_end;
  if (start == end || digits_end != end) {
    run::msg_fatal(current_expansion_location(), "%s: '%s'", complaint, text);
  }
  return core::parse_decimal_saturating(start, UINT_MAX, nullptr);
}

// The start of word number `index` (from 1) with its length, or null.
const char* nth_word(const char* text, unsigned index, size_t* length) {
  const char* cursor = text;
  const char* word = nullptr;
  for (unsigned count = 0; count < index; ++count) {
    word = core::next_word(&cursor, length);
    if (!word) return nullptr;
  }
  return word;
}

}  // namespace

char* func_word(char* output, char** args, const char*) {
  unsigned index = word_index(args[0], "non-numeric first argument to 'word' function");
  if (index == 0) {
    run::msg_fatal(current_expansion_location(), "first argument to 'word' function must be greater than 0");
  }
  size_t length;
  const char* word = nth_word(args[1], index, &length);
  return word ? buffer_append(output, word, length) : output;
}

char* func_wordlist(char* output, char** args, const char*) {
  unsigned first = word_index(args[0], "non-numeric first argument to 'wordlist' function");
  unsigned last = word_index(args[1], "non-numeric second argument to 'wordlist' function");
  if (first == 0) {
    run::msg_fatal(current_expansion_location(), "invalid first argument to 'wordlist' function: '%d'",
                   static_cast<int>(first));
  }
  if (last < first) return output;
  size_t length;
  const char* start = nth_word(args[2], first, &length);
  if (!start) return output;
  // Walk on to word `last` or the last word; what lies between is kept as it is.
  const char* end = start + length;
  const char* cursor = end;
  for (unsigned count = first; count < last; ++count) {
    const char* word = core::next_word(&cursor, &length);
    if (!word) break;
    end = word + length;
  }
  return buffer_append(output, start, static_cast<size_t>(end - start));
}

char* func_words(char* output, char** args, const char*) {
  const char* cursor = args[0];
  size_t length;
  unsigned long count = 0;
  while (core::next_word(&cursor, &length)) ++count;
  char digits[24];
  char* digits_end = std::to_chars(digits, digits + sizeof digits, count).ptr;
  return buffer_append(output, digits, static_cast<size_t>(digits_end - digits));
}

char* func_firstword(char* output, char** args, const char*) {
  const char* cursor = args[0];
  size_t length;
  const char* word = core::next_word(&cursor, &length);
  return word ? buffer_append(output, word, length) : output;
}

char* func_lastword(char* output, char** args, const char*) {
  // From the end: lists such as MAKEFILE_LIST grow long, and their last word
  // is asked for again and again.
  size_t length;
  const char* word = core::last_word(args[0], arg_length(args[0]), &length);
  return word ? buffer_append(output, word, length) : output;
}

char* func_sort(char* output, char** args, const char*) {
  // The argument is ours: its words are terminated in place for the comparison.
  std::vector<char*> words;
  char* cursor = args[0];
  for (;;) {
    cursor = core::skip_blanks(cursor);
    if (*cursor == '\0') break;
    words.push_back(cursor);
    cursor = const_cast<char*>(core::word_end(cursor));
    if (*cursor == '\0') break;
    *cursor++ = '\0';
  }
  std::sort(words.begin(), words.end(),
            [](const char* a, const char* b) { return core::compare_for_sort(a, b) < 0; });
  const char* previous = nullptr;
  for (const char* word : words) {
    if (previous && std::strcmp(previous, word) == 0) continue;
    if (previous) output = buffer_append(output, " ", 1);
    output = buffer_append(output, word, std::strlen(word));
    previous = word;
  }
  return output;
}

}  // namespace vars
