// The assignment recogniser runs before conditionals and directives: after
// any modifier words (export, override, private, in any order), a line is an
// assignment when an operator follows its first word, or when the words
// reach define or undefine.
#include "read/assignment_line_internal.h"

#include <cstring>
#include <string_view>

#include "core/char_class.h"
#include "core/text.h"
#include "read/define_internal.h"
#include "read/eval_state_internal.h"
#include "read/line_source_internal.h"

namespace reader {

namespace {

bool word_is(const char* word, size_t length, const char* text) {
  return std::strlen(text) == length && std::memcmp(word, text, length) == 0;
}

bool has_operator(const char* text) {
  vars::var_record scanned;
  return vars::scan_assignment(text, &scanned) != nullptr;
}

// True when `text` starts with a word the recogniser reads before an
// operator or as the assignment itself, ended by a blank or the end of text.
bool starts_with_leading_word(const char* text) {
  static constexpr std::string_view words[] = {"export", "override", "private", "define", "undefine"};
  for (std::string_view word : words) {
    if (text[0] == word[0] && std::strncmp(text, word.data(), word.size()) == 0 &&
        (text[word.size()] == '\0' || core::is_blank(text[word.size()])))
      return true;
  }
  return false;
}

}  // namespace

const char* recognise_assignment(const char* line, unsigned* modifiers) {
  *modifiers = 0;
  const char* start = core::skip_blanks(line);
  if (*start == '\0') return start;
  // Every operator holds a '=', and without one only a define or undefine
  // after the modifier words makes an assignment: most lines (rules) are
  // told apart by one fast search instead of a scan for operators.
  if (std::strchr(start, '=') == nullptr && !starts_with_leading_word(start)) return start;
  if (has_operator(start)) {
    *modifiers = mod_assign;
    return start;
  }
  for (const char* word = start;;) {
    const char* end = core::word_end(word);
    size_t length = static_cast<size_t>(end - word);
    if (word_is(word, length, "export")) {
      *modifiers |= mod_export;
    } else if (word_is(word, length, "override")) {
      *modifiers |= mod_override;
    } else if (word_is(word, length, "private")) {
      *modifiers |= mod_private;
    } else if (word_is(word, length, "define")) {
      *modifiers |= mod_define | mod_assign;
      return core::skip_blanks(end);
    } else if (word_is(word, length, "undefine")) {
      *modifiers |= mod_undefine | mod_assign;
      return core::skip_blanks(end);
    } else {
      return start;
    }
    word = core::skip_blanks(end);
    if (*word == '\0') return start;
    if (has_operator(word)) {
      *modifiers |= mod_assign;
      return word;
    }
  }
}

char* recognise_assignment(char* line, unsigned* modifiers) {
  return const_cast<char*>(recognise_assignment(static_cast<const char*>(line), modifiers));
}

void perform_assignment(eval_state* state, const char* text, unsigned modifiers) {
  vars::var_origin origin = (modifiers & mod_override) ? vars::origin_override : vars::origin_file;
  line_source* source = state->source;
  if (modifiers & mod_undefine) {
    read_undefine(text, origin, source);
    return;
  }
  vars::var_record* var = nullptr;
  if (modifiers & mod_define) {
    var = read_define(text, origin, source, state->line_count);
    // read_define has moved the line number past the endef itself.
    state->line_count = 0;
  } else {
    var = vars::try_assignment(&source->where, text, origin, false);
  }
  if (!var) return;
  if (modifiers & mod_export) var->export_setting = vars::export_yes;
  if (modifiers & mod_private) var->is_private = true;
}

}  // namespace reader
