// Prerequisite lists are copied when one rule line gives the same list to
// several targets; each copy must be editable on its own.
#include "graph/prereq_list.h"

#include "core/alloc.h"
#include "core/string_cache.h"

namespace graph {

prereq* copy_prereq_list(const prereq* list) {
  prereq* head = nullptr;
  prereq** tail = &head;
  for (const prereq* element = list; element; element = element->next) {
    prereq* copy = new prereq(*element);
    if (copy->name && !core::is_interned(copy->name)) copy->name = core::strdup_or_die(copy->name);
    copy->next = nullptr;
    *tail = copy;
    tail = &copy->next;
  }
  return head;
}

}  // namespace graph
