// Set by the special target .POSIX: the makefile asks for POSIX conformance.
#pragma once

namespace read {

extern bool posix_mode;

}  // namespace read
