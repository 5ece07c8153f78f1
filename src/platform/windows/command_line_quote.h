// The one command-line string a Windows child receives: its run-time library
// splits it back into arguments by its own quoting rules.  Windows layer only.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Appends `arg` quoted so that the child's argument parser gives it back
// unchanged.
void append_quoted_argument(std::string* line, const std::string& arg);
// Builds the command line of `argv` into *line.  With an `interpreter` the
// line starts "<interpreter> <program>" and argv[0] is left out (unless the
// program is "-c", the shell's flag, when every element follows).  False,
// after a message on standard error, when the line reaches the system's
// length limit.
bool build_command_line(const char* interpreter, const char* program, const std::vector<std::string>& argv,
                        std::string* line);

}  // namespace platform
