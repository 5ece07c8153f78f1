// Rules that enter the pattern-rule list after reading: the conversion of
// old-style suffix rules, the built-in pattern rules, and the limits that
// implicit search sizes its work by.
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/alloc.h"
#include "core/hash_table.h"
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

// The file entries named by two suffixes joined that have a recipe: the
// suffix rules.  Found in one pass over the file table, which holds few
// names starting like a suffix, instead of a look-up for each of the some
// 1,200 ordered pairs of the default suffixes that every run converts.
struct suffix_rules {
  std::unordered_map<std::string_view, unsigned> ids;  // a suffix listed twice has one id
  size_t count = 0;                                    // distinct suffixes
  std::vector<unsigned> listed;                        // the id of each suffix in list order
  std::vector<const file_node*> rules;                 // by source id * count + target id
  bool starts[256] = {};                               // the first characters of the suffixes
};

void note_suffix_rule(void* item, void* raw) {
  const file_node* file = static_cast<const file_node*>(item);
  suffix_rules* index = static_cast<suffix_rules*>(raw);
  if (file->recipe == nullptr || !index->starts[static_cast<unsigned char>(file->hname[0])]) return;
  const std::string_view name = file->hname;
  if (name.size() > 2 * size_t{longest_suffix}) return;
  // Every way of cutting the name in two: ".a.b.c" may be ".a" + ".b.c"
  // and ".a.b" + ".c".
  for (size_t cut = 1; cut < name.size(); ++cut) {
    const auto source = index->ids.find(name.substr(0, cut));
    if (source == index->ids.end()) continue;
    const auto target = index->ids.find(name.substr(cut));
    if (target == index->ids.end()) continue;
    index->rules[source->second * index->count + target->second] = file;
  }
}

void index_suffix_rules(const file_node* suffixes, suffix_rules* index) {
  for (const prereq* s = suffixes->prereqs; s != nullptr; s = s->next) {
    const char* text = shown_name(s);
    const auto entry = index->ids.emplace(text, static_cast<unsigned>(index->count));
    if (entry.second) ++index->count;
    index->listed.push_back(entry.first->second);
    index->starts[static_cast<unsigned char>(text[0])] = true;
  }
  index->rules.assign(index->count * index->count, nullptr);
  core::ht_visit_with(&file_table, note_suffix_rule, index);
}

}  // namespace

void convert_suffix_rules() {
  const file_node* suffixes = file_find(".SUFFIXES");
  longest_suffix = 0;
  if (suffixes == nullptr) return;
  for (const prereq* s = suffixes->prereqs; s != nullptr; s = s->next) {
    size_t length = std::strlen(shown_name(s));
    if (length > longest_suffix) longest_suffix = static_cast<unsigned>(length);
  }
  suffix_rules index;
  index_suffix_rules(suffixes, &index);
  // "%" and one suffix, and the NUL.
  std::string buffer(size_t{longest_suffix} + 2, '\0');
  char* pattern = buffer.data();
  size_t source_at = 0;
  for (const prereq* s = suffixes->prereqs; s != nullptr; s = s->next) {
    const char* source = shown_name(s);
    // A rule with neither prerequisites nor recipe: it only keeps
    // match-anything rules off files with a known suffix.
    suffix_to_pattern(source, nullptr, nullptr, pattern);
    const file_node* single = file_find(source);
    if (single != nullptr && single->recipe != nullptr) suffix_to_pattern("", source, single->recipe, pattern);
    const file_node* const* from_source = &index.rules[index.listed[source_at++] * index.count];
    size_t target_at = 0;
    for (const prereq* t = suffixes->prereqs; t != nullptr; t = t->next) {
      const file_node* rule = from_source[index.listed[target_at++]];
      if (rule == nullptr) continue;
      // A suffix is never converted to itself (".c.c" is no rule from .c).
      const char* target = shown_name(t);
      if (std::strcmp(target, source) == 0) continue;
      if (std::strcmp(target, ".a") == 0) suffix_to_pattern(nullptr, source, rule->recipe, pattern);
      suffix_to_pattern(target, source, rule->recipe, pattern);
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
