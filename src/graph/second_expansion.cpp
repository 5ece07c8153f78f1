// Second expansion of prerequisites: each placeholder text is expanded with
// the file's variables and automatic variables, split, entered, and put in
// the placeholder's place.
#include "graph/second_expansion_internal.h"

#include <cstdlib>
#include <cstring>

#include "core/alloc.h"
#include "core/string_cache.h"
#include "graph/automatic_vars.h"
#include "graph/file_table.h"
#include "vars/expand.h"
#include "vars/variables.h"

namespace graph {

namespace {

void release_name(prereq* entry) {
  if (entry->name != nullptr && !core::is_interned(entry->name)) std::free(const_cast<char*>(entry->name));
  entry->name = nullptr;
}

// A static-pattern text refers to the stem through $* so that the expansion
// itself puts the stem in, wherever the % stands.
void percent_to_stem_reference(prereq* entry) {
  size_t length = 0;
  for (const char* c = entry->name; *c != '\0'; ++c) length += *c == '%' ? 2 : 1;
  char* text = static_cast<char*>(core::alloc_or_die(length + 1));
  char* out = text;
  for (const char* c = entry->name; *c != '\0'; ++c) {
    if (*c == '%') {
      *out++ = '$';
      *out++ = '*';
    } else {
      *out++ = *c;
    }
  }
  *out = '\0';
  release_name(entry);
  entry->name = text;
  entry->static_pattern = false;
}

// The entered prerequisites of one placeholder's text, expanded for `file`.
prereq* expand_entry(file_node* file, prereq* entry) {
  const char* saved_stem = file->stem;
  if (entry->stem != nullptr) file->stem = entry->stem;
  graph::set_automatic_variables(file);
  char* expanded = vars::expand_alloc(entry->name, file);
  file->stem = saved_stem;
  release_name(entry);
  prereq* list = prereqs_enter(prereqs_split(expanded), entry->stem);
  std::free(expanded);
  return list;
}

}  // namespace

void prereqs_expand_second(file_node* file) {
  file->in_progress = false;
  bool scope_ready = false;
  prereq** link = &file->prereqs;
  while (*link != nullptr) {
    prereq* entry = *link;
    if (entry->name == nullptr || !entry->needs_second_expansion) {
      link = &entry->next;
      continue;
    }
    if (entry->static_pattern) percent_to_stem_reference(entry);
    if (!scope_ready) {
      vars::init_file_scope(file, false);
      scope_ready = true;
    }
    prereq* fresh = expand_entry(file, entry);
    prereq* after = entry->next;
    prereq_free(entry);
    *link = fresh;
    while (*link != nullptr) link = &(*link)->next;
    *link = after;
  }
}

}  // namespace graph
