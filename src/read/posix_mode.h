// Set by the special target .POSIX: the makefile asks for POSIX conformance.
#pragma once

namespace reader {

extern bool posix_mode;

// Sets posix_mode and gives the variables POSIX prescribes their defaults
// (origin default) in the current scope's set.
void enter_posix_mode();

}  // namespace reader
