// Switches that special targets turn on while makefiles are read and that
// stay on for the rest of the run.
#pragma once

namespace graph {

// Set by .SECONDEXPANSION: prerequisites are expanded again after reading.
extern bool expand_prereqs_twice;
// Set by .ONESHELL: each recipe runs as one command line.
extern bool single_shell_recipes;

}  // namespace graph
