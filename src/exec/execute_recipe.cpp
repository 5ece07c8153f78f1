// Running recipes; the recipe work fills it in.
#include "exec/execute_recipe.h"

#include "driver/output.h"

namespace exec {

void execute_recipe(graph::file_node*) { driver::msg_fatal(nullptr, 0, "running recipes is not yet supported"); }

}  // namespace exec
