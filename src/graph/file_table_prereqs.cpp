// Prerequisite lists: splitting prerequisite text into entries (order-only
// ones after a bar) and entering them into the file table.
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/alloc.h"
#include "core/arena.h"
#include "core/char_class.h"
#include "core/string_cache.h"
#include "graph/file_table.h"
#include "graph/name_list.h"
#include "core/percent.h"

namespace graph {

namespace {

// A static-pattern prerequisite with the stem put in place of its first
// unescaped %, in `out`; names without % come back unchanged.
void apply_stem(const char* name, const char* stem, std::string* out) {
  out->assign(name);
  char* percent = core::percent_position(out->data());
  out->resize(std::strlen(out->c_str()));
  if (percent == nullptr) return;
  size_t at = static_cast<size_t>(percent - out->data());
  out->replace(at, 1, stem);
}

// Freed records, linked through their first bytes.
struct free_record {
  free_record* next;
};

free_record* free_records = nullptr;

}  // namespace

void* prereq::operator new(size_t size) {
  (void)size;  // always sizeof(prereq): nothing derives from it
  if (free_records == nullptr) return core::arena_alloc(sizeof(prereq));
  free_record* record = free_records;
  free_records = record->next;
  return record;
}

void prereq::operator delete(void* record) {
  if (record == nullptr) return;
  free_record* freed = static_cast<free_record*>(record);
  freed->next = free_records;
  free_records = freed;
}

void prereq_free(prereq* entry) {
  if (entry->name != nullptr && !core::is_interned(entry->name)) std::free(const_cast<char*>(entry->name));
  delete entry;
}

void reset_prereq_pool_for_tests() { free_records = nullptr; }

prereq* prereqs_split(char* text) {
  char* cursor = text;
  prereq* list = graph::parse_name_list_of<prereq>(&cursor, core::cc_bar, nullptr, 0);
  if (*cursor != '|') return list;
  ++cursor;
  // A second bar is no stop: it belongs to the order-only names.
  prereq* order_only = graph::parse_name_list_of<prereq>(&cursor, 0, nullptr, 0);
  for (prereq* entry = order_only; entry != nullptr; entry = entry->next) entry->order_only = true;
  prereq** tail = &list;
  while (*tail != nullptr) tail = &(*tail)->next;
  *tail = order_only;
  return list;
}

prereq* prereqs_enter(prereq* list, const char* stem) {
  if (stem != nullptr) {
    std::string result;  // one buffer for the whole list
    prereq** link = &list;
    while (*link != nullptr) {
      prereq* entry = *link;
      apply_stem(entry->name, stem, &result);
      if (result.empty()) {
        *link = entry->next;
        prereq_free(entry);
        continue;
      }
      // A name still awaiting second expansion stays a private copy.
      if (entry->needs_second_expansion) {
        if (!core::is_interned(entry->name)) std::free(const_cast<char*>(entry->name));
        entry->name = core::strndup_or_die(result.data(), result.size());
      } else {
        entry->name = core::intern_string_len(result.data(), result.size());
      }
      entry->stem = stem;
      entry->static_pattern = true;
      link = &entry->next;
    }
  }
  for (prereq* entry = list; entry != nullptr; entry = entry->next) {
    if (entry->needs_second_expansion) continue;
    entry->file = file_enter(entry->name);
    entry->static_pattern = false;
    entry->name = nullptr;
  }
  return list;
}

}  // namespace graph
