// Releasing singly linked lists whose elements were made with new.
#pragma once

namespace core {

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
