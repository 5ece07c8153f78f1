// The frame of the line interpreter: each logical line goes to exactly one
// handler (recipe line, assignment, conditional, directive or rule line).
#include "read/eval_source_internal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/alloc.h"
#include "core/char_class.h"
#include "core/text.h"
#include "read/assignment_line_internal.h"
#include "read/conditionals_internal.h"
#include "read/directives_internal.h"
#include "read/eval_state_internal.h"
#include "read/line_source_internal.h"
#include "read/line_text_internal.h"
#include "run/messages.h"
#include "run/settings.h"
#include "vars/variables.h"

namespace reader {

namespace {

// Copies the line into the state's scratch buffer (grown to the longest line
// seen), joins its continuations and cuts its comment; returns the copy with
// leading white space skipped.
char* clean_copy(eval_state* state, const char* line) {
  size_t length = std::strlen(line);
  if (length + 1 > state->scratch_size) {
    state->scratch_size = length + 1;
    // The old contents are not needed, so the buffer is replaced and not resized. A pointer from
    // an earlier call is dead after this.
    std::free(state->scratch);
    state->scratch = static_cast<char*>(core::alloc_or_die(state->scratch_size));
  }
  std::memcpy(state->scratch, line, length + 1);
  join_continued_lines(state->scratch);
  strip_comment(state->scratch);
  char* p = state->scratch;
  while (core::is_space(*p)) ++p;
  return p;
}

// Skips a UTF-8 byte order mark at the start of a makefile's first line.
char* skip_byte_order_mark(line_source* source, char* line) {
  // The line number moves on only after a line is handled, so it is still 1 for the whole first
  // logical line, however many continuations that has.
  if (source->where.line != 1 || std::strncmp(line, "\xEF\xBB\xBF", 3) != 0) return line;
  if (run::settings.debug_mask & run::debug_basic) {
    if (source->where.file) {
      std::printf("Skipping UTF-8 BOM in makefile '%s'\n", source->where.file);
    } else {
      std::printf("Skipping UTF-8 BOM in makefile buffer\n");
    }
    std::fflush(stdout);
  }
  return line + 3;
}

void eval_line(eval_state* state, char* line) {
  line_source* source = state->source;
  line = skip_byte_order_mark(source, line);
  if (*line == '\0') return;
  if (line[0] == vars::recipe_prefix && (state->rule.targets || state->drop_recipe_lines)) {
    handle_recipe_line(state, line);
    return;
  }
  char* copy = clean_copy(state, line);
  unsigned modifiers = 0;
  char* text = recognise_assignment(copy, &modifiers);
  if (modifiers & mod_assign) {
    end_pending_rule(state);
    if (state->skipping) {
      if (modifiers & mod_define) state->skipping_define_body = true;
      return;
    }
    perform_assignment(state, text, modifiers);
    return;
  }
  if (*copy == '\0') return;
  // The first word ends at a blank or the end of text (as core::word_end
  // has it), found by the C library's many-bytes-a-step search.
  char* word_stop = copy + std::strcspn(copy, " \t");
  size_t word_length = static_cast<size_t>(word_stop - copy);
  char* rest = core::skip_blanks(word_stop);
  if (state->skipping_define_body) {
    if (word_length == 5 && std::memcmp(copy, "endef", 5) == 0 && (*rest == '\0' || *rest == '#')) {
      state->skipping_define_body = false;
    }
    return;
  }
  int condition = eval_conditional(copy, word_length, &source->where);
  if (condition == -1) run::msg_fatal(&source->where, "invalid syntax in conditional");
  if (condition >= 0) {
    state->skipping = condition == 1;
    return;
  }
  if (state->skipping) return;
  if (eval_directive(state, copy, word_length, rest)) return;
  handle_rule_line(state, line);
}

}  // namespace

void eval_source(line_source* source, bool set_default) {
  eval_state state;
  state.source = source;
  state.set_default = set_default;
  for (;;) {
    state.line_count = read_logical_line(source);
    if (state.line_count < 0) break;
    eval_line(&state, source->line);
    // Added after the line is handled, so messages name its first physical line: one that starts
    // at 10 and spans three lines is reported at 10, and the next starts at 13.
    source->where.line += static_cast<unsigned long>(state.line_count);
  }
  // The active stack must be empty on entry, which is why eval_text installs a fresh one first;
  // otherwise a conditional still open in the outer source would be fatal here.
  if (active_cond_stack->depth != 0) run::msg_fatal(&source->where, "missing 'endif'");
  // No later line ends the last rule, so it is recorded here, before the buffer that holds its
  // recipe is freed.
  end_pending_rule(&state);
  std::free(state.rule.recipe_text);
  std::free(state.scratch);
}

}  // namespace reader
