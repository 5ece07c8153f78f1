// Word substitution for substitution references and patsubst.
#include "vars/subst_words_internal.h"

#include <cstring>

#include "core/text.h"
#include "vars/expand.h"

namespace vars {

namespace {

bool is_word_edge(char c) { return c == ' ' || c == '\t' || c == '\0'; }

// Without a % in the pattern: whole-word occurrences are replaced,
// everything else (white space included) is copied unchanged.
char* subst_whole_words(char* output, const char* text, const char* pattern, const char* replacement) {
  size_t length = std::strlen(text);
  size_t pattern_length = std::strlen(pattern);
  size_t replacement_length = std::strlen(replacement);
  size_t copied = 0;
  size_t at = 0;
  // The terminator's position is visited too, so an empty pattern can match there: empty text with
  // an empty pattern yields the replacement once.
  while (at <= length) {
    bool starts_word = at == 0 || text[at - 1] == ' ' || text[at - 1] == '\t';
    // The length test comes first and keeps the comparison and the edge lookup within the text,
    // the latter reaching the terminator at most. With pattern "a", the word "ab" fails at the
    // edge test.
    if (starts_word && pattern_length <= length - at && std::memcmp(text + at, pattern, pattern_length) == 0 &&
        is_word_edge(text[at + pattern_length])) {
      // Text since the last match goes out untouched. For "a.o b.o" and pattern "b.o" this copies
      // "a.o ", and `copied` then becomes 7.
      output = buffer_append(output, text + copied, at - copied);
      output = buffer_append(output, replacement, replacement_length);
      at += pattern_length;
      copied = at;
      // An empty pattern matches once at a position, then the scan moves on.
      if (pattern_length == 0) ++at;
      continue;
    }
    ++at;
  }
  return buffer_append(output, text + copied, length - copied);
}

}  // namespace

char* subst_words(char* output, const char* text, const char* pattern, const char* pattern_percent,
                  const char* replacement, const char* replacement_percent) {
  if (!pattern_percent) return subst_whole_words(output, text, pattern, replacement);

  size_t prefix_length = static_cast<size_t>(pattern_percent - pattern);
  const char* suffix = pattern_percent + 1;
  size_t suffix_length = std::strlen(suffix);
  // A replacement without % is all front part: the stem is dropped.
  size_t before_length = replacement_percent ? static_cast<size_t>(replacement_percent - replacement)
                                             : std::strlen(replacement);
  const char* after = replacement_percent ? replacement_percent + 1 : "";
  size_t after_length = std::strlen(after);

  bool separate = false;
  const char* cursor = text;
  size_t length;
  while (const char* word = core::next_word(&cursor, &length)) {
    // Prefix and suffix may not share characters: "ab%ba" needs four, so "aba" does not match. The
    // length test also keeps the suffix comparison from starting before the word.
    bool matches = length >= prefix_length + suffix_length && std::memcmp(word, pattern, prefix_length) == 0 &&
                   std::memcmp(word + length - suffix_length, suffix, suffix_length) == 0;
    // For "src/%.c" the word "src/main.c" leaves 10 - 4 - 2 = 4 characters, "main".
    size_t stem_length = matches ? length - prefix_length - suffix_length : 0;
    // A matching word whose output is empty adds no separator either.
    if (matches && before_length == 0 && (!replacement_percent || stem_length + after_length == 0)) {
      continue;
    }
    // The space precedes a word, and only once another was written, so dropped words leave no
    // stray spaces.
    if (separate) output = buffer_append(output, " ", 1);
    separate = true;
    if (!matches) {
      output = buffer_append(output, word, length);
      continue;
    }
    output = buffer_append(output, replacement, before_length);
    if (replacement_percent) {
      output = buffer_append(output, word + prefix_length, stem_length);
      output = buffer_append(output, after, after_length);
    }
  }
  return output;
}

}  // namespace vars
