// Makefile text given to eval or --eval: read in place as its own source,
// with its own conditional stack.
#include "read/eval_text.h"

#include "read/conditionals_internal.h"
#include "read/eval_source_internal.h"
#include "read/line_source_internal.h"
#include "run/messages.h"
#include "vars/expand.h"

namespace reader {

void eval_text(char* text, const run::source_loc* loc) {
  run::source_loc where{nullptr, 1};
  if (loc) {
    where = *loc;
  } else if (vars::reading_location) {
    where = *vars::reading_location;
  }
  line_source source;
  init_text_source(&source, text, where);
  vars::reading_location_guard reading(&source.where);
  cond_stack fresh;
  cond_stack* saved_stack = save_conditionals(&fresh);
  eval_source(&source, true);
  reinstate_conditionals(saved_stack);
}

}  // namespace reader
