// The prerequisite names of a pattern rule for one stem: "%" replaced by the
// stem (with the directory part in front when it was split off), or, for
// text awaiting second expansion, expanded with the file's variables and $*.
#include <cstring>
#include <string>
#include <vector>

#include "core/char_class.h"
#include "graph/automatic_vars.h"
#include "graph/file_table.h"
#include "graph/implicit_search.h"
#include "graph/implicit_search_parts_internal.h"
#include "graph/pattern_rules.h"
#include "graph/name_list.h"
#include "vars/expand.h"
#include "vars/variables.h"

namespace graph {

namespace {

// Parses `text` (modified) into names; a "|" stops the parse unless
// `order_only` already holds, and then switches to order-only names.
void parse_names(char* text, const char* prefix, bool* order_only, const char* rule_text,
                 std::vector<candidate_name>* names) {
  char* cursor = text;
  for (;;) {
    const uint16_t stops = *order_only ? 0 : core::cc_bar;
    prereq* list = graph::parse_name_list_of<prereq>(&cursor, stops, prefix, 0);
    while (list != nullptr) {
      prereq* next = list->next;
      candidate_name entry;
      entry.name = list->name;
      entry.order_only = *order_only;
      entry.literal = std::strcmp(list->name, rule_text) == 0;
      names->push_back(entry);
      prereq_free(list);
      list = next;
    }
    if (*cursor != '|') return;
    ++cursor;
    *order_only = true;
  }
}

// True when the name-list parser would give `text` back unchanged as one
// name: no blank, quoting, archive parentheses, wildcard, leading "~" or "./".
bool is_plain_name(const std::string& text) {
  if (text.empty() || text[0] == '~' || (text.size() > 2 && text[0] == '.' && text[1] == '/')) return false;
  for (const char c : text) {
    switch (c) {
      case ' ':
      case '\t':
      case '\n':
      case '\r':
      case '\v':
      case '\f':
      case '\\':
      case '(':
      case ')':
      case '?':
      case '*':
      case '[':
        return false;
      default:
        break;
    }
  }
  return true;
}

void plain_names(const search_subject& subject, const prereq* p, const rule_candidate& candidate,
                 const std::string& stem, name_store* store, std::vector<candidate_name>* names) {
  std::string& text = store_text(store);
  const char* percent = std::strchr(p->name, '%');
  if (percent == nullptr) {
    text = p->name;
  } else {
    if (candidate.dir_prefixed) text.assign(subject.name, subject.dir_length);
    text.append(p->name, static_cast<size_t>(percent - p->name));
    text += stem;
    text += percent + 1;
  }
  bool order_only = p->order_only;
  // Nearly every built-in rule gives one plain name: it is the text itself,
  // with nothing for the name-list parser to split, strip or expand.
  if (is_plain_name(text)) {
    candidate_name entry;
    entry.order_only = order_only;
    entry.literal = text == p->name;
    entry.name = text.c_str();
    names->push_back(entry);
    return;
  }
  // A literal "|" in a rule's prerequisite pattern was already split off by
  // the reader, so the whole text belongs to one side.
  char* cursor = text.data();
  prereq* list = graph::parse_name_list_of<prereq>(&cursor, 0, nullptr, 0);
  while (list != nullptr) {
    prereq* next = list->next;
    candidate_name entry;
    entry.name = list->name;
    entry.order_only = order_only;
    entry.literal = std::strcmp(list->name, p->name) == 0;
    names->push_back(entry);
    prereq_free(list);
    list = next;
  }
}

// Second expansion: word by word, "%" standing for $* so that the expansion
// itself puts the stem in.
void expanded_names(const search_subject& subject, const prereq* p, const std::string& stem, bool* scope_ready,
                    bool prefixed, std::vector<candidate_name>* names) {
  file_node* file = subject.file;
  const std::string dir(subject.name, prefixed ? subject.dir_length : 0);
  bool order_only = p->order_only;
  bool star_defined = false;
  std::string word_text;
  std::string result;
  const char* cursor = p->name;
  size_t length = 0;
  while (const char* word = next_prereq_word(cursor, &length)) {
    cursor = word + length;
    if (length == 1 && *word == '|' && !order_only) {
      order_only = true;
      continue;
    }
    word_text.assign(word, length);
    const size_t percent = word_text.find('%');
    if (percent != std::string::npos) word_text.replace(percent, 1, "$*");
    if (!*scope_ready) {
      vars::init_file_scope(file, false);
      graph::set_automatic_variables(file);
      *scope_ready = true;
      star_defined = true;
    } else if (!star_defined) {
      vars::define_var("*", 1, stem.c_str(), vars::origin_automatic, false, file->vars->set, nullptr);
      star_defined = true;
    }
    result = vars::expand_for_file(word_text.c_str(), file);
    const bool add_dir = percent != std::string::npos && !dir.empty();
    parse_names(result.data(), add_dir ? dir.c_str() : nullptr, &order_only, p->name, names);
  }
}

}  // namespace

void rule_prereq_names(const search_subject& subject, const pattern_rule* rule, const rule_candidate& candidate,
                       const std::string& stem, bool* scope_ready, name_store* store,
                       std::vector<candidate_name>* names) {
  for (const prereq* p = rule->prereqs; p != nullptr; p = p->next) {
    if (p->needs_second_expansion)
      expanded_names(subject, p, stem, scope_ready, candidate.dir_prefixed, names);
    else
      plain_names(subject, p, candidate, stem, store, names);
  }
  if (names->size() > most_rule_prereqs) most_rule_prereqs = static_cast<unsigned>(names->size());
}

const char* next_prereq_word(const char* text, size_t* length) {
  while (*text == ' ' || *text == '\t') ++text;
  if (*text == '\0') return nullptr;
  const char* p = text;
  while (*p != '\0' && *p != ' ' && *p != '\t') {
    if (*p == '|') {
      ++p;
      break;
    }
    if (*p == '$' && (p[1] == '(' || p[1] == '{')) {
      const char open = p[1];
      const char close = open == '(' ? ')' : '}';
      int nesting = 1;
      p += 2;
      while (*p != '\0' && nesting > 0) {
        if (*p == open) ++nesting;
        if (*p == close) --nesting;
        ++p;
      }
      continue;
    }
    // "$$" stands for itself: both characters belong to the word.
    p += (*p == '$' && p[1] == '$') ? 2 : 1;
  }
  *length = static_cast<size_t>(p - text);
  return text;
}

}  // namespace graph
