
#include "run/messages.h"
// The automatic variables; the recipe-preparation work fills this in.
#include "exec/automatic_vars.h"


namespace exec {

// TODO: recipe preparation defines the values from the file's prerequisites.
void set_automatic_variables(graph::file_node*) {
  run::msg_fatal(nullptr, 0, "automatic variables are not yet supported");
}

}  // namespace exec
