// The two variables with side effects: .VARIABLES lists the global names when
// it is read, .RECIPEPREFIX sets the recipe prefix when it is assigned.
#include <cstdlib>
#include <cstring>

#include "core/alloc.h"
#include "vars/expand.h"
#include "vars/var_internal.h"
#include "vars/variables.h"

namespace vars {

namespace {

enum : size_t { list_step = 500 };

}  // namespace

void refresh_variable_list(var_record* record) {
  if (std::strcmp(record->name, ".VARIABLES") != 0) return;
  uint32_t count = global_set.table.item_count;
  if (count == variable_list_count) return;
  size_t size = (std::strlen(record->value) / list_step + 1) * list_step;
  char* list = static_cast<char*>(core::alloc_or_die(size));
  size_t used = 0;
  void** slots = global_set.table.slots;
  for (uint32_t i = 0; i < global_set.table.size; ++i) {
    if (core::ht_slot_empty(&slots[i])) continue;
    const var_record* var = static_cast<const var_record*>(slots[i]);
    // Room for the name and its space is made before the copy, never after.
    if (used + var->name_length + 1 > size) {
      size += ((var->name_length + 1) / list_step + 1) * list_step;
      list = static_cast<char*>(core::realloc_or_die(list, size));
    }
    std::memcpy(list + used, var->name, var->name_length);
    used += var->name_length;
    list[used++] = ' ';
  }
  list[used ? used - 1 : 0] = '\0';
  pin_scanned_texts();
  std::free(record->value);
  replace_value(record, list);
  variable_list_count = count;
}

void apply_recipe_prefix(var_record* record) {
  if (std::strcmp(record->name, ".RECIPEPREFIX") != 0) return;
  recipe_prefix = record->value[0] ? record->value[0] : '\t';
}

}  // namespace vars
