// Recording a finished rule: a pattern rule goes to the pattern-rule list,
// explicit targets into the file table, each with the rule's recipe and its
// own prerequisite list.
#include <cstdlib>
#include <cstring>

#include <new>

#include "core/alloc.h"
#include "core/arena.h"
#include "core/string_cache.h"
#include "graph/recipe.h"
#include "graph/time_prefetch.h"
#include "graph/file_table.h"
#include "graph/pattern_rules.h"
#include "core/percent.h"
#include "read/posix_mode.h"
#include "read/rule_line_internal.h"
#include "read/rule_line_targets_internal.h"
#include "graph/rule_switches.h"
#include "run/messages.h"

namespace reader {

namespace {

// "a\:b" names the file a:b: an odd run of n backslashes before a colon
// keeps (n-1)/2 of them; an even run stays as it is.
void unescape_colons(char* text) {
  // Text before the first backslash stays as it is.
  char* out = std::strchr(text, '\\');
  if (out == nullptr) return;
  for (const char* in = out; *in != '\0';) {
    if (*in != '\\') {
      *out++ = *in++;
      continue;
    }
    const char* run = in;
    while (*in == '\\') ++in;
    size_t count = static_cast<size_t>(in - run);
    if (*in == ':' && count % 2 == 1) count = (count - 1) / 2;
    std::memset(out, '\\', count);
    out += count;
  }
  *out = '\0';
}

graph::recipe* make_recipe(const run::source_loc* rule_loc, unsigned long recipe_line, const char* text,
                           size_t length, char prefix_char) {
  if (length == 0) return nullptr;
  // Recipes are never freed: the record and its text share one piece of
  // the run-long arena instead of two heap blocks per rule.
  void* memory = core::arena_alloc(sizeof(graph::recipe) + length + 1);
  graph::recipe* made = new (memory) graph::recipe();
  // The recipe outlives the makefile's reading; its file name must too.
  if (rule_loc->file) made->location.file = core::intern_string(rule_loc->file);
  made->location.line = recipe_line;
  made->text = static_cast<char*>(memory) + sizeof(graph::recipe);
  std::memcpy(made->text, text, length);
  made->text[length] = '\0';
  made->prefix_char = prefix_char;
  made->in_arena = true;
  return made;
}

// The prerequisite list of the rule: one placeholder for second expansion,
// or the parsed names (entered into the file table for an ordinary rule).
graph::prereq* make_prereqs(char* text, bool is_static, bool is_pattern) {
  if (!text) return nullptr;
  unescape_colons(text);
  // Text holding a $ can't be split into names yet, so it is kept whole in one node; each target
  // of a static pattern rule later adds its stem to its own node.
  if (graph::expand_prereqs_twice && std::strchr(text, '$')) {
    graph::prereq* placeholder = new graph::prereq();
    placeholder->name = core::strdup_or_die(text);
    placeholder->needs_second_expansion = true;
    placeholder->static_pattern = is_static;
    return placeholder;
  }
  graph::prereq* list = graph::prereqs_split(text);
  // Names of a static pattern rule wait for record_explicit_target, which enters them once per
  // target with that target's stem.
  if (!is_static && !is_pattern) list = graph::prereqs_enter(list, nullptr);
  return list;
}

void free_prereqs(graph::prereq* list) {
  while (list) {
    graph::prereq* next = list->next;
    graph::prereq_free(list);
    list = next;
  }
}

void record_pattern_rule(graph::prereq* targets, const char* first_percent, bool has_static, bool double_colon,
                         graph::prereq* prereqs, graph::recipe* made, const run::source_loc* rule_loc) {
  if (has_static) run::msg_fatal(rule_loc, "mixed implicit and static pattern rules");
  unsigned count = 0;
  for (const graph::prereq* t = targets; t; t = t->next) ++count;
  const char** patterns = static_cast<const char**>(core::alloc_or_die(count * sizeof(char*)));
  const char** percents = static_cast<const char**>(core::alloc_or_die(count * sizeof(char*)));
  unsigned i = 0;
  for (graph::prereq* t = targets; t; t = t->next, ++i) {
    // The search gets the name by address and may replace it, so the name is read only afterwards.
    // For the first target record_rule has already searched.
    const char* percent = i == 0 ? first_percent : core::percent_position_interned(&t->name);
    if (!percent) run::msg_fatal(rule_loc, "mixed implicit and normal rules");
    patterns[i] = t->name;
    percents[i] = percent;
  }
  graph::make_pattern_rule(patterns, percents, count, double_colon, prereqs, made, true);
  std::free(patterns);
  std::free(percents);
}

// The special targets that take effect as soon as they are read.
void apply_read_time_target(const char* name) {
  if (std::strcmp(name, ".POSIX") == 0) {
    enter_posix_mode();
  } else if (std::strcmp(name, ".SECONDEXPANSION") == 0) {
    graph::expand_prereqs_twice = true;
  } else if (std::strcmp(name, ".ONESHELL") == 0) {
    graph::single_shell_recipes = true;
  }
}

}  // namespace

// The percent must point into pattern. With "lib%.o" and "libfoo.o", prefix is 3, suffix 2 and
// length 8, which leaves the three characters "foo".
const char* static_pattern_stem(const char* target, const char* pattern, const char* percent) {
  const size_t prefix = static_cast<size_t>(percent - pattern);
  const size_t suffix = std::strlen(percent + 1);
  const size_t length = std::strlen(target);
  // Prefix and suffix may not overlap: "aba" has length 3 and fails "ab%ba", which needs 4. This
  // also keeps the subtractions below from wrapping.
  if (length < prefix + suffix) return nullptr;
  if (std::strncmp(target, pattern, prefix) != 0) return nullptr;
  if (std::strcmp(target + length - suffix, percent + 1) != 0) return nullptr;
  return core::intern_string_len(target + prefix, length - prefix - suffix);
}

void record_rule(graph::prereq* targets, const char* static_pattern, const char* pattern_percent,
                 char* prereq_text, unsigned long recipe_line, const char* recipe_text, size_t recipe_length,
                 bool double_colon, char prefix_char, const run::source_loc* rule_loc) {
  if (graph::graph_finalized) run::msg_fatal(rule_loc, "prerequisites cannot be defined in recipes");
  const char* first_percent = core::percent_position_interned(&targets->name);
  graph::recipe* made = make_recipe(rule_loc, recipe_line, recipe_text, recipe_length, prefix_char);
  graph::prereq* prereqs = make_prereqs(prereq_text, static_pattern != nullptr, first_percent != nullptr);
  if (first_percent) {
    record_pattern_rule(targets, first_percent, static_pattern != nullptr, double_colon, prereqs, made,
                        rule_loc);
  } else {
    explicit_rule rule;
    rule.pattern = static_pattern;
    rule.percent = pattern_percent;
    rule.prereqs = prereqs;
    rule.recipe = made;
    rule.double_colon = double_colon;
    rule.loc = rule_loc;
    for (graph::prereq* t = targets; t; t = t->next) {
      if (t != targets && core::percent_position_interned(&t->name))
        run::msg_error(rule_loc, "*** mixed implicit and normal rules: deprecated syntax");
      apply_read_time_target(t->name);
      record_explicit_target(&rule, t->name, t->next == nullptr);
    }
    // What a recipe depends on the walk will check; where implicit search
    // will look for it is read meanwhile.
    if (made != nullptr) graph::queue_listings_of(rule.prereqs);
    free_prereqs(rule.prereqs);
  }
  free_prereqs(targets);
}

}  // namespace reader
