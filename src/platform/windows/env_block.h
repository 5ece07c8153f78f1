// The environment block a Windows child receives.  Windows layer only.
#pragma once

#include <string>

namespace platform {

// Builds into *block the "NAME=value" strings of the null-terminated `envp`,
// sorted ignoring letter case (the system expects the block sorted), each
// with its NUL, and one more NUL after the last.
void build_env_block(char* const* envp, std::string* block);

}  // namespace platform
