// Recipe lines and the end of a pending rule.  Recipe lines are kept as read:
// backslash-newlines and '#' stay for the shell to see.
#include "read/recipe_line_internal.h"

#include <cstring>

#include "core/alloc.h"
#include "read/eval_state_internal.h"
#include "read/line_source_internal.h"
#include "read/rule_line_internal.h"
#include "run/messages.h"

namespace reader {

void append_recipe_text(pending_rule* rule, const char* text, size_t length) {
  const size_t needed = rule->recipe_length + length + 2;  // the newline and a terminator
  if (needed > rule->recipe_capacity) {
    rule->recipe_capacity = needed * 2;
    rule->recipe_text = static_cast<char*>(core::realloc_or_die(rule->recipe_text, rule->recipe_capacity));
  }
  char* end = rule->recipe_text + rule->recipe_length;
  std::memcpy(end, text, length);
  end[length] = '\n';
  end[length + 1] = '\0';
  rule->recipe_length += length + 1;
}

void end_pending_rule(eval_state* state) {
  pending_rule* rule = &state->rule;
  if (rule->targets) {
    run::source_loc rule_loc;
    if (state->source) rule_loc.file = state->source->where.file;
    rule_loc.line = rule->rule_line;
    record_rule(rule->targets, rule->static_pattern, rule->pattern_percent, rule->prereq_text,
                rule->recipe_line, rule->recipe_text, rule->recipe_length, rule->double_colon,
                rule->prefix_char, &rule_loc);
    rule->targets = nullptr;
    rule->prereq_text = nullptr;
  }
  rule->recipe_length = 0;
  rule->static_pattern = nullptr;
  rule->pattern_percent = nullptr;
  state->drop_recipe_lines = false;
}

void handle_recipe_line(eval_state* state, const char* line) {
  if (state->drop_recipe_lines || state->skipping) return;
  pending_rule* rule = &state->rule;
  if (rule->recipe_length == 0 && state->source) rule->recipe_line = state->source->where.line;
  // The first character is the recipe prefix.
  append_recipe_text(rule, line + 1, std::strlen(line + 1));
}

}  // namespace reader
