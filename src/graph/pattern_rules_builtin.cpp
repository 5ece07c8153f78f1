// Rules that enter the pattern-rule list after reading: the conversion of
// old-style suffix rules, the built-in pattern rules, and the limits that
// implicit search sizes its work by.
#include <cstring>
#include <string>

#include "core/alloc.h"
#include "core/string_cache.h"
#include "graph/recipe.h"
#include "graph/dir_cache.h"
#include "graph/file_table.h"
#include "graph/pattern_rules.h"
#include "graph/name_list.h"
#include "core/percent.h"

namespace graph {

namespace {

const char* shown_name(const prereq* element) { return element->name ? element->name : element->file->name; }

// One rule from a suffix rule.  A null target suffix stands for the archive
// member form "(%.o)"; a null source suffix gives a rule without prerequisites.
// `text` is room for "%" and the longer suffix.
void suffix_to_pattern(const char* target, const char* source, graph::recipe* recipe, char* text) {
  const char* pattern;
  if (target != nullptr) {
    text[0] = '%';
    std::strcpy(text + 1, target);
    pattern = core::intern_string(text);
  } else {
    pattern = core::intern_string("(%.o)");
  }
  const char* percent = pattern + (target != nullptr ? 0 : 1);
  prereq* prereqs = nullptr;
  if (source != nullptr) {
    prereqs = new prereq();
    text[0] = '%';
    std::strcpy(text + 1, source);
    prereqs->name = core::intern_string(text);
  }
  make_pattern_rule(&pattern, &percent, 1, false, prereqs, recipe, false);
}

}  // namespace

// Every run with the built-in rules converts the ~35 default suffixes, looking
// up each of their ~1200 ordered pairs, so the pair names are made in one
// buffer without allocating.
void convert_suffix_rules() {
  const file_node* suffixes = file_find(".SUFFIXES");
  longest_suffix = 0;
  if (suffixes == nullptr) return;
  for (const prereq* s = suffixes->prereqs; s != nullptr; s = s->next) {
    size_t length = std::strlen(shown_name(s));
    if (length > longest_suffix) longest_suffix = static_cast<unsigned>(length);
  }
  // Two suffixes and the NUL, or "%", one suffix and the NUL.
  std::string buffer(2 * size_t{longest_suffix} + 2, '\0');
  char* pair = buffer.data();
  for (const prereq* s = suffixes->prereqs; s != nullptr; s = s->next) {
    const char* source = shown_name(s);
    const size_t source_length = std::strlen(source);
    // A rule with neither prerequisites nor recipe: it only keeps
    // match-anything rules off files with a known suffix.
    suffix_to_pattern(source, nullptr, nullptr, pair);
    const file_node* single = file_find(source);
    if (single != nullptr && single->recipe != nullptr) suffix_to_pattern("", source, single->recipe, pair);
    std::memcpy(pair, source, source_length);
    for (const prereq* t = suffixes->prereqs; t != nullptr; t = t->next) {
      const char* target = shown_name(t);
      if (target == source || std::strcmp(target, source) == 0) continue;
      std::strcpy(pair + source_length, target);
      const file_node* rule = file_find(pair);
      if (rule == nullptr || rule->recipe == nullptr) continue;
      if (std::strcmp(target, ".a") == 0) suffix_to_pattern(nullptr, source, rule->recipe, pair);
      suffix_to_pattern(target, source, rule->recipe, pair);
      // The conversion wrote its pattern over the pair's first part.
      std::memcpy(pair, source, source_length);
    }
  }
}

void install_builtin_pattern(const char* target, const char* prereq_text, const char* recipe_text,
                             bool terminal) {
  const char* pattern = core::intern_string(target);
  const char* percent = core::percent_position_interned(&pattern);
  std::string text = prereq_text;
  char* cursor = text.data();
  prereq* prereqs =
      graph::parse_name_list_of<prereq>(&cursor, 0, nullptr, graph::names_no_glob | graph::names_no_archive);
  // The recipe is made only for a rule that is kept.
  if (!make_pattern_rule(&pattern, &percent, 1, terminal, prereqs, nullptr, false)) return;
  graph::recipe* made = new graph::recipe();
  made->text = core::strdup_or_die(recipe_text);
  made->prefix_char = '\t';
  last_pattern_rule->recipe = made;
}

void count_rule_limits() {
  num_pattern_rules = most_rule_targets = most_rule_prereqs = longest_rule_prereq = 0;
  std::string dir;
  for (pattern_rule* rule = pattern_rules; rule != nullptr; rule = rule->next) {
    ++num_pattern_rules;
    if (rule->pattern_count > most_rule_targets) most_rule_targets = rule->pattern_count;
    unsigned count = 0;
    for (prereq* p = rule->prereqs; p != nullptr; p = p->next, ++count) {
      const char* name = shown_name(p);
      size_t length = std::strlen(name);
      if (length > longest_rule_prereq) longest_rule_prereq = static_cast<unsigned>(length);
      const char* slash = std::strrchr(name, '/');
      const char* percent = std::strchr(name, '%');
      p->change_mark = 0;
      if (slash != nullptr && percent != nullptr && percent > slash) {
        // A pattern like obj/%.c can only match when obj exists.
        dir.assign(name, slash == name ? 1 : static_cast<size_t>(slash - name));
        p->change_mark = dir_has_file(dir.c_str(), "") ? 0 : 1;
      }
    }
    if (count > most_rule_prereqs) most_rule_prereqs = count;
  }
}

}  // namespace graph
