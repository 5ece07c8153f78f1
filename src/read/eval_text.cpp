// Makefile text evaluation; the line reader work fills it in.
#include "read/eval_text.h"

namespace reader {

void eval_text(char*, const driver::source_loc* loc) {
  driver::msg_fatal(loc, 0, "evaluating makefile text is not yet supported");
}

}  // namespace reader
