/*
 * Defines two global switches, both off at start-up.
 */
#include "read/rule_switches.h"

namespace reader {

bool expand_prereqs_twice = false;
bool single_shell_recipes = false;

}  // namespace reader
