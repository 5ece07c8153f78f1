// Argument 0 of a command in the form the process start takes.
#pragma once

namespace exec {

// Turns every '/' of `program` into '\', in place, when it begins with two
// slashes (a network name, "//server/share/tool"); other names are left.
void backslash_network_name(char* program);

// Argument 0 made ready for the start: backslash_network_name where the
// system wants network names with backslashes, else unchanged.
void prepare_program_name(char* program);

}  // namespace exec
