
#include "run/messages.h"
// Running recipes; the recipe work fills it in.
#include "exec/execute_recipe.h"


namespace exec {

void execute_recipe(graph::file_node*) { run::msg_fatal(nullptr, 0, "running recipes is not yet supported"); }

}  // namespace exec
