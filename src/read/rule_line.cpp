// Reading a rule line: the words before the colon are expanded one at a time
// until the rule colon shows up, so "$(OBJS): x" and "a$(C) b" work but a
// colon inside a later word's value never splits the line.  The line becomes
// a target-specific assignment or the pending rule.
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/alloc.h"
#include "core/char_class.h"
#include "core/text.h"
#include "core/unquote.h"
#include "graph/file_table.h"
#include "platform/drive_letters.h"
#include "read/assignment_line_internal.h"
#include "read/default_goal_internal.h"
#include "read/eval_state_internal.h"
#include "read/line_source_internal.h"
#include "read/line_text_internal.h"
#include "graph/name_list.h"
#include "core/percent.h"
#include "read/recipe_line_internal.h"
#include "read/rule_line_internal.h"
#include "read/target_vars_internal.h"
#include "run/messages.h"
#include "vars/expand.h"
#include "vars/variables.h"

namespace reader {

namespace {

// Where the text of a rule line stands once its targets are known.
struct rule_text {
  const run::source_loc* where = nullptr;  // the rule line
  std::string* expanded = nullptr;         // the expanded words, up to and with the rule colon's text
  std::string* tail = nullptr;             // working text after the colon
  size_t after_colon = 0;                  // in `expanded`, past the colon or colons
  bool double_colon = false;
  char* rest = nullptr;              // the line as read after the expanded words
  const char* raw_recipe = nullptr;  // after an unquoted ';' of the line as read
  std::string recipe;                // after a ';' that expansion produced
  bool has_recipe = false;
};

void free_names(graph::prereq* list) {
  while (list) {
    graph::prereq* next = list->next;
    graph::prereq_free(list);
    list = next;
  }
}

// A colon right after a drive letter ("C:/dir"), the letter standing at
// `start` or after one of `before`; only where names have drive letters.
bool drive_colon(const char* start, const char* colon, const char* before) {
  if (!platform::has_drive_letters() || colon == start) return false;
  if (colon[1] != '/' && colon[1] != '\\') return false;
  const char* letter = colon - 1;
  return core::is_alpha(*letter) && (letter == start || std::strchr(before, letter[-1]) != nullptr);
}

// The first unquoted colon of one word's expansion that is not a drive colon.
char* find_rule_colon(char* word) {
  for (char* p = word;;) {
    char* colon = core::scan_unquoted(p, core::cc_colon);
    if (!colon || !drive_colon(word, colon, " \t(")) return colon;
    p = colon + 1;
  }
}

// Step by step expansion of the words up to the rule colon (into the shared
// output buffer).  False when no colon came; *rest is left after the last
// word used.
bool expand_to_colon(rule_word word, rule_text* text, size_t* colon_at) {
  size_t word_at = 0;
  vars::expand_into(nullptr, word.start, static_cast<long>(word.length));
  text->rest += word.start + word.length - text->rest;
  for (;;) {
    char* word_out = vars::output_buffer + word_at;
    if (!text->raw_recipe && !text->has_recipe) {
      if (char* semi = core::scan_unquoted(word_out, core::cc_semicolon)) {
        // A ';' that came from expansion: the rest of the line, expanded,
        // belongs to the recipe.
        const size_t semi_at = static_cast<size_t>(semi - vars::output_buffer);
        vars::expand_into(semi + std::strlen(semi), text->rest, -1);
        text->recipe.assign(vars::output_buffer + semi_at + 1);
        text->has_recipe = true;
        vars::output_buffer[semi_at] = '\0';
        text->rest += std::strlen(text->rest);
        word_out = vars::output_buffer + word_at;
      }
    }
    if (char* colon = find_rule_colon(word_out)) {
      *colon_at = static_cast<size_t>(colon - vars::output_buffer);
      return true;
    }
    word = next_rule_word(text->rest);
    if (word.kind == rule_word_end) return false;
    const size_t end_at = word_at + std::strlen(word_out);
    vars::buffer_append(vars::output_buffer + end_at, " ", 1);
    word_at = end_at + 1;
    vars::expand_into(vars::output_buffer + word_at, word.start, static_cast<long>(word.length));
    text->rest += word.start + word.length - text->rest;
  }
}

[[noreturn]] void missing_separator(const rule_text* text, bool eight_spaces) {
  if (eight_spaces && vars::recipe_prefix == '\t')
    run::msg_fatal(text->where, "missing separator (did you mean TAB instead of 8 spaces?)");
  run::msg_fatal(text->where, "missing separator");
}

// The colon of "targets: pattern: prerequisites", or null: the first colon
// after an even run of backslashes that is not a drive colon.
char* find_pattern_colon(char* text) {
  for (char* colon = std::strchr(text, ':'); colon; colon = std::strchr(colon + 1, ':')) {
    size_t backslashes = 0;
    while (colon - backslashes > text && colon[-1 - static_cast<long>(backslashes)] == '\\') ++backslashes;
    if (backslashes % 2 == 0 && !drive_colon(text, colon, " \t:(")) return colon;
  }
  return nullptr;
}

// Reads the target pattern of a static pattern rule into the pending rule.
void take_static_pattern(char* text, pending_rule* rule, const run::source_loc* where) {
  char* cursor = text;
  graph::prereq* names =
      graph::parse_name_list_of<graph::prereq>(&cursor, core::cc_colon, nullptr, graph::names_no_glob);
  if (!names) run::msg_fatal(where, "missing target pattern");
  if (names->next) run::msg_fatal(where, "multiple target patterns");
  const char* pattern = names->name;
  const char* percent = core::percent_position_interned(&pattern);
  if (!percent) run::msg_fatal(where, "target pattern contains no '%%'");
  free_names(names);
  rule->static_pattern = pattern;
  rule->pattern_percent = percent;
}

// Copy of `text` in `buffer` without white space at either end; null when empty.
char* trimmed_copy(const char* text, std::string* buffer) {
  while (core::is_space(*text)) ++text;
  size_t length = std::strlen(text);
  while (length > 0 && core::is_space(text[length - 1])) --length;
  if (length == 0) return nullptr;
  buffer->assign(text, length);
  return buffer->data();
}

// "targets: NAME = value": true when the text after the colon is an
// assignment, which is then made for every target.
bool assign_for_targets(rule_text* text, graph::prereq* targets) {
  std::string& combined = *text->tail;
  combined.assign(*text->expanded, text->after_colon);
  combined += text->rest;
  unsigned modifiers = 0;
  const char* start = recognise_assignment(combined.c_str(), &modifiers);
  if ((modifiers & mod_assign) == 0) return false;
  std::string assignment = start;
  if (text->raw_recipe) {
    // The value may hold a ';': "foo: X = a; b" gives X the value "a; b".
    char* raw = const_cast<char*>(text->raw_recipe);
    join_continued_lines(raw);
    assignment += ';';
    assignment += raw;
  }
  const vars::var_origin origin = (modifiers & mod_override) ? vars::origin_override : vars::origin_file;
  assign_target_vars(targets, assignment.c_str(), origin, modifiers, text->where);
  return true;
}

// The rule is ordinary: prerequisites, static pattern, recipe start and
// default goal; it stays pending for the recipe lines.
void take_ordinary_rule(eval_state* state, rule_text* text, graph::prereq* targets) {
  pending_rule* rule = &state->rule;
  // Only the unquoting matters here, and only a '=' has backslashes to halve.
  if (std::strchr(text->rest, '=') != nullptr) core::scan_unquoted(text->rest, core::cc_equals);
  rule->prefix_char = vars::recipe_prefix;
  state->drop_recipe_lines = false;
  std::string& deps = *text->tail;
  deps.assign(*text->expanded, text->after_colon);
  deps += vars::expand_text(text->rest);
  if (!text->raw_recipe && !text->has_recipe) {
    if (char* semi = core::scan_unquoted(deps.data(), core::cc_semicolon)) {
      text->recipe.assign(semi + 1);
      text->has_recipe = true;
      deps.resize(static_cast<size_t>(semi - deps.data()));
    }
  }
  char* prereqs = deps.data();
  if (char* colon = find_pattern_colon(prereqs)) {
    *colon = '\0';
    take_static_pattern(prereqs, rule, text->where);
    prereqs = colon + 1;
  }
  rule->prereq_text = trimmed_copy(prereqs, &rule->prereq_buffer);
  if (text->raw_recipe || text->has_recipe) {
    const char* recipe = text->raw_recipe ? text->raw_recipe : text->recipe.c_str();
    rule->recipe_line = rule->rule_line;
    append_recipe_text(rule, recipe, std::strlen(recipe));
  }
  if (state->set_default) choose_default_goal(targets);
  rule->targets = targets;
  rule->double_colon = text->double_colon;
}

}  // namespace

void handle_rule_line(eval_state* state, char* line) {
  rule_text text;
  text.where = state->source ? &state->source->where : nullptr;
  text.expanded = &state->rule_words;
  text.tail = &state->rule_tail;
  if (line[0] == vars::recipe_prefix) run::msg_fatal(text.where, "recipe commences before first target");
  end_pending_rule(state);
  state->rule.rule_line = text.where ? text.where->line : 0;
  const bool eight_spaces = std::strncmp(line, "        ", 8) == 0;

  if (char* stop = core::scan_unquoted(line, core::cc_semicolon | core::cc_comment | core::cc_dollar)) {
    if (*stop == ';') text.raw_recipe = stop + 1;
    *stop = '\0';
  }
  join_continued_lines(line);
  text.rest = line;
  const rule_word first = next_rule_word(line);
  if (first.kind == rule_word_end) {
    if (text.raw_recipe) run::msg_fatal(text.where, "missing rule before recipe");
    return;
  }
  if (first.kind == rule_word_colon || first.kind == rule_word_double_colon) {
    state->drop_recipe_lines = true;
    return;
  }
  size_t colon_at = 0;
  if (!expand_to_colon(first, &text, &colon_at)) {
    if (*core::skip_blanks(vars::output_buffer) == '\0') return;
    missing_separator(&text, eight_spaces);
  }
  // The expanded words move out of the shared buffer: splitting names may
  // expand $(HOME), and expanding the rest of the line reuses the buffer.
  std::string& expanded = *text.expanded;
  expanded.assign(vars::output_buffer);
  text.double_colon = expanded[colon_at + 1] == ':';
  text.after_colon = colon_at + (text.double_colon ? 2 : 1);
  expanded[colon_at] = '\0';
  char* cursor = core::skip_blanks(expanded.data());
  graph::prereq* targets = graph::parse_name_list_of<graph::prereq>(&cursor, 0, nullptr, 0);
  if (!targets) {
    state->drop_recipe_lines = true;
    return;
  }
  if (assign_for_targets(&text, targets)) {
    free_names(targets);
    return;
  }
  take_ordinary_rule(state, &text, targets);
}

}  // namespace reader
