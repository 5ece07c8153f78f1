// Rule lines: the words a rule line is read by, and the recording of a
// finished rule into the file table or the pattern-rule list.
#pragma once

#include <cstddef>

#include "run/messages.h"

namespace graph {
struct prereq;
}

namespace reader {

enum rule_word_kind : int {
  rule_word_end,           // end of the text
  rule_word_colon,         // :
  rule_word_double_colon,  // ::
  rule_word_semicolon,     // ;
  rule_word_assign,        // =, :=, ::=, +=, ?=, !=
  rule_word_name,          // anything else
};

struct rule_word {
  const char* start = nullptr;  // at the end of the text for rule_word_end
  size_t length = 0;
  rule_word_kind kind = rule_word_end;
};

// The next word at or after `position` (spaces and tabs skipped); the word
// after it starts at start + length.
rule_word next_rule_word(const char* position);

// Records one rule: explicit targets into the file table, a pattern rule into
// the pattern-rule list.  Takes over `targets` (freed); `prereq_text` (the
// caller's) is edited in place; the recipe text is copied.
void record_rule(graph::prereq* targets, const char* static_pattern, const char* pattern_percent,
                 char* prereq_text, unsigned long recipe_line, const char* recipe_text, size_t recipe_length,
                 bool double_colon, char prefix_char, const run::source_loc* rule_loc);

// The interned part of `target` matched by the % of the static pattern
// `pattern` (whose % is at `percent`), or null when the target does not match.
const char* static_pattern_stem(const char* target, const char* pattern, const char* percent);

}  // namespace reader
