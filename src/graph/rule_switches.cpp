/*
 * Defines two global switches, both off at start; split_recipe reads single_shell_recipes.
 */
#include "graph/rule_switches.h"

namespace graph {

bool expand_prereqs_twice = false;
bool single_shell_recipes = false;

}  // namespace graph
