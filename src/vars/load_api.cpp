// The five functions the program exports to the objects it loads.  They
// keep C names so that objects find them by the names in the public header.
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "core/alloc.h"
#include "core/string_cache.h"
#include "qormake/qormake.h"
#include "read/eval_text.h"
#include "run/messages.h"
#include "vars/expand.h"
#include "vars/function_table.h"
#include "vars/load_objects.h"

// A loaded object's handler and the table's loaded handler are one type.
static_assert(std::is_same_v<qor_function_handler, vars::loaded_handler>);
static_assert(vars::function_no_expand == QOR_FUNC_NOEXPAND);

extern "C" {

QOR_API void qor_add_function(const char* name, qor_function_handler handler, unsigned int min_args,
                              unsigned int max_args, unsigned int flags) {
  // A missing name is an empty one, which the definition refuses by message.
  vars::function_entry* entry = vars::define_function(vars::reading_location, name != nullptr ? name : "",
                                                      min_args, max_args, flags, handler);
  vars::note_loaded_function(entry);
}

QOR_API void* qor_alloc(size_t size) { return core::alloc_or_die(size); }

QOR_API void qor_free(void* memory) { std::free(memory); }

QOR_API char* qor_expand(const char* text) { return vars::expand_alloc(text != nullptr ? text : "", nullptr); }

QOR_API void qor_eval(const char* text, const qor_source_loc* loc) {
  if (text == nullptr) return;
  // Variables defined by the text keep its location for the run; the
  // object's file name text may not live that long.
  run::source_loc where;
  if (loc != nullptr) where = {loc->file != nullptr ? core::intern_string(loc->file) : nullptr, loc->line};
  char* saved;
  size_t saved_size;
  vars::save_output_buffer(&saved, &saved_size);
  char* copy = core::strdup_or_die(text);
  reader::eval_text(copy, loc != nullptr ? &where : nullptr);
  std::free(copy);
  vars::restore_output_buffer(saved, saved_size);
}

}  // extern "C"
