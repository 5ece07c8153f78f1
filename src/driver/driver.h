// Driver globals read across subsystems, and the orderly exit.
#pragma once

namespace driver {

extern const char* self_name;          // program name of message prefixes
extern unsigned nesting_level;         // from MAKELEVEL; 0 at top level
extern const char* launch_directory;   // working directory at start, or null
extern const char* announced_directory;  // shown by Entering/Leaving lines, or null
extern unsigned restart_count;         // from MAKE_RESTARTS
extern bool remaking_makefiles;
extern bool force_remake;
extern bool clock_skew_seen;

// The orderly end of the run; callable from anywhere, runs its clean-up once.
[[noreturn]] void finish_and_exit(int status);

}  // namespace driver
