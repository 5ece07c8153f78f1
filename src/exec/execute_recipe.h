// Handing a file's recipe to the job machinery.
#pragma once

namespace graph {
struct file_node;
}

namespace exec {

// Starts the job that runs the recipe of `file`, or finishes the file at once.
void execute_recipe(graph::file_node* file);

}  // namespace exec
