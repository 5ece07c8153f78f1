// The state of the line interpreter for one source, shared between the
// conditional/assignment/directive side and the rule-line side.
#pragma once

#include <cstddef>
#include <string>

namespace graph {
struct prereq;
}

namespace reader {

struct line_source;

// The rule whose recipe lines are being collected.
struct pending_rule {
  graph::prereq* targets = nullptr;       // name-list entries; null: no rule pending
  const char* static_pattern = nullptr;   // interned target pattern of a static pattern rule
  const char* pattern_percent = nullptr;  // its unescaped '%'
  char* prereq_text = nullptr;            // in prereq_buffer; null when the rule has none
  std::string prereq_buffer;              // reused from rule to rule
  bool double_colon = false;
  char prefix_char = '\t';  // recipe prefix in force on the rule line
  unsigned long rule_line = 0;
  unsigned long recipe_line = 0;  // line of the first recipe line
  char* recipe_text = nullptr;    // grows by doubling
  size_t recipe_length = 0;
  size_t recipe_capacity = 0;
};

struct eval_state {
  line_source* source = nullptr;
  bool set_default = false;  // rules here may set the default goal
  pending_rule rule;
  bool drop_recipe_lines = false;     // the last rule line had no targets
  bool skipping_define_body = false;  // a define met while skipping
  bool skipping = false;              // the conditional stack says skip
  char* scratch = nullptr;            // working copy of the line, reused
  size_t scratch_size = 0;
  // Working texts of a rule line, reused from line to line: the expanded
  // words up to the colon, and the text after it.
  std::string rule_words;
  std::string rule_tail;
  long line_count = 0;  // physical lines of the current line, added to where after it
};

// Records the pending rule (if any) and forgets it; also clears the recipe,
// drop_recipe_lines and the static pattern, as every assignment and directive must.
void end_pending_rule(eval_state* state);
// A line starting with the recipe prefix while a rule is pending or
// drop_recipe_lines is set: appended to the recipe or dropped.
void handle_recipe_line(eval_state* state, const char* line);
// A line that is no assignment, conditional or directive; `line` is the
// logical line as read (modifiable), before continuation joining.
void handle_rule_line(eval_state* state, char* line);

}  // namespace reader
