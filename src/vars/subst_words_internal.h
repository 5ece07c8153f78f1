// Word substitution shared by substitution references ($(v:a=b)) and the
// patsubst function: the word-by-word rewrite (core::percent_position finds
// the % of a pattern).
#pragma once

namespace vars {

// Appends at `position` (in the output buffer) `text` rewritten by `pattern`
// and `replacement`, whose first unquoted % are at `pattern_percent` and
// `replacement_percent` (null: none; texts already unquoted).  Without a % in
// the pattern, whole-word occurrences are replaced and all else is kept; with
// one, each word is rewritten on its own and the words are joined by single
// spaces.  Returns the position after the output (not terminated).
char* subst_words(char* position, const char* text, const char* pattern, const char* pattern_percent,
                  const char* replacement, const char* replacement_percent);

}  // namespace vars
