// The data-base print (-p) of one recipe.
#pragma once

namespace graph {

struct recipe;

// Prints the "#  recipe to execute" header and each logical line of the
// recipe's text behind the current recipe prefix, on standard output.
void print_recipe(const recipe* shown);

}  // namespace graph
