// The automatic variables.  A prerequisite named twice counts once in $^, $?
// and $|; when one mention is order-only and the other is not, the normal
// mention wins on both entries, so the file waits for it and it shows in $^.
#include "graph/automatic_vars.h"

#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/string_cache.h"
#include "graph/file_table.h"
#include "run/run_state.h"
#include "graph/archive.h"
#include "vars/variables.h"

namespace graph {

using graph::file_node;
using graph::prereq;

namespace {

// Kept for the run: they only grow, so later files reuse the room.
std::string plus_value;
std::string question_value;
std::string bar_value;
std::unordered_map<std::string_view, prereq*> first_mention;

const char* prereq_name(const prereq* p) { return p->name != nullptr ? p->name : p->file->name; }

// The member part of ARCHIVE(MEMBER), else the whole name.
std::string_view listed_name(const char* name) {
  if (!graph::is_member_name(name)) return name;
  const char* open = std::strchr(name, '(');
  return std::string_view(open + 1, std::strlen(open + 1) - 1);
}

void append_word(std::string* list, std::string_view word) {
  if (!list->empty()) list->push_back(' ');
  list->append(word);
}

// The stem of a file that has none: its name (member part for a member)
// without the first suffix of .SUFFIXES that ends it and is shorter.
const char* computed_stem(std::string_view name) {
  file_node* suffixes = graph::file_find(".SUFFIXES");
  if (suffixes != nullptr) {
    for (const prereq* p = suffixes->prereqs; p != nullptr; p = p->next) {
      std::string_view suffix = prereq_name(p);
      if (suffix.size() < name.size() && name.ends_with(suffix)) {
        return core::intern_string_len(name.data(), name.size() - suffix.size());
      }
    }
  }
  return core::intern_string("");
}

void define_auto(file_node* file, const char* name, std::string_view value) {
  std::string copy(value);
  vars::define_var(name, 1, copy.c_str(), vars::origin_automatic, false, file->vars->set, nullptr);
}

}  // namespace

void set_automatic_variables(file_node* file) {
  std::string_view at_value = file->name;
  std::string_view percent_value;
  if (graph::is_member_name(file->name)) {
    const char* open = std::strchr(file->name, '(');
    at_value = std::string_view(file->name, static_cast<size_t>(open - file->name));
    percent_value = listed_name(file->name);
  }
  if (file->stem == nullptr) file->stem = computed_stem(listed_name(file->name));

  std::string_view less_value;
  if (file->recipe == (graph::default_rule_file != nullptr ? graph::default_rule_file->recipe : nullptr)) {
    less_value = at_value;
  } else {
    for (const prereq* p = file->prereqs; p != nullptr; p = p->next) {
      if (p->order_only) continue;
      less_value = p->needs_second_expansion ? "" : prereq_name(p);
      break;
    }
  }

  first_mention.clear();
  plus_value.clear();
  for (prereq* p = file->prereqs; p != nullptr; p = p->next) {
    if (p->needs_second_expansion) continue;
    if (!p->order_only) append_word(&plus_value, listed_name(prereq_name(p)));
    auto [slot, inserted] = first_mention.try_emplace(prereq_name(p), p);
    if (!inserted && slot->second->order_only != p->order_only) {
      slot->second->order_only = false;
      p->order_only = false;
    }
  }

  define_auto(file, "<", less_value);
  define_auto(file, "*", file->stem);
  define_auto(file, "@", at_value);
  define_auto(file, "%", percent_value);
  define_auto(file, "+", plus_value);

  plus_value.clear();
  question_value.clear();
  bar_value.clear();
  for (const prereq* p = file->prereqs; p != nullptr; p = p->next) {
    if (p->needs_second_expansion) continue;
    auto found = first_mention.find(prereq_name(p));
    if (found == first_mention.end() || found->second != p) continue;
    if (p->order_only) {
      append_word(&bar_value, listed_name(prereq_name(p)));
      continue;
    }
    std::string_view word = listed_name(prereq_name(p));
    append_word(&plus_value, word);
    if (p->change_mark != 0 || run::force_remake) append_word(&question_value, word);
  }
  first_mention.clear();
  define_auto(file, "^", plus_value);
  define_auto(file, "?", question_value);
  define_auto(file, "|", bar_value);
}

}  // namespace graph
