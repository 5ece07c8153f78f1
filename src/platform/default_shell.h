// The shell that runs recipe lines until the makefile or a search names another.
#pragma once

namespace platform {

// The system's default shell as the makefile's SHELL starts out.
const char* default_shell_name();
// Whether a shell named "cmd" or "cmd.exe" is the system's command
// interpreter (run through batch files) rather than a Unix-style shell.
bool has_command_interpreter();
// True when `path` names a file this process may execute.
bool is_executable_file(const char* path);

}  // namespace platform
