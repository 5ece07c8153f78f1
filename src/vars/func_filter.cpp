// filter and filter-out.  Patterns with % are tried against every word; when
// there are several patterns without % and many words, the words go into a
// hash table so that each such pattern costs one lookup.
#include "vars/functions_internal.h"

#include <cstring>
#include <vector>

#include "core/hash_table.h"
#include "core/percent.h"
#include "core/text.h"
#include "vars/expand.h"
#include "vars/subst_words_internal.h"

namespace vars {

namespace {

// Picks words out of a list by pattern. The pattern list is cut up first, then the words are
// gathered as pointer and length views into the second argument, so nothing is copied. Matching
// only sets a mark on each word, and a final pass in list order writes those whose mark agrees
// with the function's name. The word vector must be complete before hashing, because the table and
// the `next_equal` chains point into it.
struct filter_word {
  const char* text = nullptr;
  size_t length = 0;
  filter_word* next_equal = nullptr;  // the next word with the same bytes
  bool matched = false;
};

struct filter_pattern {
  const char* text = nullptr;  // terminated
  size_t length = 0;
  const char* percent = nullptr;  // first unquoted %, or null
};

// Below this many (words x literal patterns) plain comparison is cheaper.
enum : size_t { hash_threshold = 10 };

// Hashes by length, since a word is followed by the rest of the list and not by a terminator.
uint32_t word_hash_primary(const void* item) {
  const filter_word* word = static_cast<const filter_word*>(item);
  return core::string_hash_primary_n(word->text, word->length);
}

uint32_t word_hash_step(const void* item) {
  const filter_word* word = static_cast<const filter_word*>(item);
  return core::string_hash_step_n(word->text, word->length);
}

int word_compare(const void* key, const void* item) {
  const filter_word* a = static_cast<const filter_word*>(key);
  const filter_word* b = static_cast<const filter_word*>(item);
  if (a->length != b->length) return a->length < b->length ? -1 : 1;
  return std::memcmp(a->text, b->text, a->length);
}

// The length test comes first: it keeps both comparisons inside the word and stops prefix and
// suffix from sharing bytes. For a%.c the prefix is 1 and the suffix 2, so a.c matches with an
// empty stem; a%a rejects the single letter a.
bool percent_matches(const filter_pattern& pattern, const filter_word& word) {
  size_t prefix = static_cast<size_t>(pattern.percent - pattern.text);
  size_t suffix = pattern.length - prefix - 1;
  return word.length >= prefix + suffix && std::memcmp(word.text, pattern.text, prefix) == 0 &&
         std::memcmp(word.text + word.length - suffix, pattern.percent + 1, suffix) == 0;
}

// The patterns of `text` (cut and unquoted in place), those with a % apart
// from the literal ones.
void split_patterns(char* text, std::vector<filter_pattern>* with_percent,
                    std::vector<filter_pattern>* literal) {
  char* cursor = text;
  for (;;) {
    cursor = core::skip_blanks(cursor);
    if (*cursor == '\0') return;
    char* start = cursor;
    cursor = const_cast<char*>(core::word_end(cursor));
    // Noted before the terminator overwrites the separator; otherwise the end of the text would
    // look like another cut and the scan would step past it.
    bool last = *cursor == '\0';
    *cursor = '\0';
    filter_pattern pattern;
    pattern.text = start;
    pattern.percent = core::percent_position(start);
    // Measured after the search for the %, which may shorten the pattern by unquoting it.
    pattern.length = std::strlen(start);
    (pattern.percent ? with_percent : literal)->push_back(pattern);
    if (last) return;
    ++cursor;
  }
}

bool literal_matches(const filter_pattern& pattern, const filter_word& word) {
  return pattern.length == word.length && std::memcmp(pattern.text, word.text, word.length) == 0;
}

// Marks the words equal to some literal pattern, one lookup per pattern.
void match_literals_hashed(std::vector<filter_word>& words, const std::vector<filter_pattern>& patterns) {
  core::hash_table table;
  core::ht_setup(&table, static_cast<uint32_t>(words.size()), word_hash_primary, word_hash_step, word_compare);
  for (filter_word& word : words) {
    void** slot = core::ht_probe(&table, &word);
    if (core::ht_slot_empty(slot)) {
      core::ht_put_at(&table, &word, slot);
      continue;
    }
    // The table holds one word per spelling; repeats are linked in right behind it. Chain order is
    // irrelevant, as the whole chain gets marked together.
    filter_word* first = static_cast<filter_word*>(*slot);
    word.next_equal = first->next_equal;
    first->next_equal = &word;
  }
  for (const filter_pattern& pattern : patterns) {
    filter_word key;
    key.text = pattern.text;
    key.length = pattern.length;
    auto* found = static_cast<filter_word*>(core::ht_lookup(&table, &key));
    for (; found; found = found->next_equal) found->matched = true;
  }
  core::ht_release(&table, false);
}

}  // namespace

char* func_filter(char* output, char** args, const char* name) {
  // "filter" ends at index 6, where "filter-out" has its hyphen.
  bool keep_matches = name[6] == '\0';
  std::vector<filter_pattern> with_percent;
  std::vector<filter_pattern> literal;
  split_patterns(args[0], &with_percent, &literal);

  std::vector<filter_word> words;
  const char* cursor = args[1];
  size_t length;
  while (const char* text = core::next_word(&cursor, &length)) {
    filter_word word;
    word.text = text;
    word.length = length;
    words.push_back(word);
  }

  // Two literals and five words make 10 and are hashed; two and four make 8 and are compared
  // directly. A single literal is never hashed.
  bool hashed = literal.size() >= 2 && words.size() * literal.size() >= hash_threshold;
  if (hashed) match_literals_hashed(words, literal);
  for (filter_word& word : words) {
    for (size_t i = 0; !word.matched && !hashed && i < literal.size(); ++i) {
      word.matched = literal_matches(literal[i], word);
    }
    for (size_t i = 0; !word.matched && i < with_percent.size(); ++i) {
      word.matched = percent_matches(with_percent[i], word);
    }
  }

  bool separate = false;
  for (const filter_word& word : words) {
    // With no patterns nothing is marked, so filter yields nothing and filter-out yields every
    // word.
    if (word.matched != keep_matches) continue;
    if (separate) output = buffer_append(output, " ", 1);
    separate = true;
    output = buffer_append(output, word.text, word.length);
  }
  return output;
}

}  // namespace vars
