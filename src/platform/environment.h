// The process environment as a null-terminated vector of "NAME=value" texts.
#pragma once

namespace platform {

// The live environment vector of the process (not owned by the caller).
char** environment_vector();

}  // namespace platform
