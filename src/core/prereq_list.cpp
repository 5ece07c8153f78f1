// Prerequisite lists are copied when one rule line gives the same list to
// several targets; each copy must be editable on its own.
#include "core/prereq_list.h"

#include "core/alloc.h"
#include "core/string_cache.h"

namespace core {

graph::prereq* copy_prereq_list(const graph::prereq* list) {
  graph::prereq* head = nullptr;
  graph::prereq** tail = &head;
  for (const graph::prereq* element = list; element; element = element->next) {
    graph::prereq* copy = new graph::prereq(*element);
    if (copy->name && !is_interned(copy->name)) copy->name = strdup_or_die(copy->name);
    copy->next = nullptr;
    *tail = copy;
    tail = &copy->next;
  }
  return head;
}

}  // namespace core
