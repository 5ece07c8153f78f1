// The shell that runs recipe lines until the makefile or a search names another.
#pragma once

namespace platform {

// The system's default shell as the makefile's SHELL starts out.
const char* default_shell_name();

}  // namespace platform
