// Copying and releasing linked lists of prerequisite links.  Elements are
// allocated with new; a name that is not interned belongs to its element.
#pragma once

#include "graph/file_table.h"

namespace core {

// A new list with the same elements in the same order, owned by the caller;
// an element owning its (non-interned) name gets its own copy (strdup_or_die).
graph::prereq* copy_prereq_list(const graph::prereq* list);

// Deletes every element of a singly linked list (elements made with new and
// linked through `next`); what the elements point to is left alone.
template <typename T>
void free_list(T* head) {
  while (head) {
    T* next = head->next;
    delete head;
    head = next;
  }
}

}  // namespace core
