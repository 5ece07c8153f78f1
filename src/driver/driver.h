// Driver globals read across subsystems, the orderly exit, the data-base
// frame and the version banner.
#pragma once

#include <cstdint>

namespace graph { struct prereq; }

namespace driver {

extern const char* self_name;          // program name of message prefixes
extern unsigned nesting_level;         // from MAKELEVEL; 0 at top level
extern const char* launch_directory;   // working directory at start, or null
extern const char* announced_directory;  // shown by Entering/Leaving lines, or null
extern unsigned restart_count;         // from MAKE_RESTARTS
extern bool remaking_makefiles;
extern bool force_remake;
extern bool clock_skew_seen;
extern char* stdin_makefile_copy;       // path of the standard-input copy, or null
extern graph::prereq* makefile_list;    // the makefiles read, with their mf_ flags
extern unsigned created_slot_count;     // slot count of the jobserver this process made; 0 otherwise

// The orderly end of the run; callable from anywhere, runs its clean-up once.
[[noreturn]] void finish_and_exit(int status);
// Prints the -p data base: frame, then each subsystem's section in fixed order.
void dump_data_base();
// Prints the two banner lines once per process ("# " before each under -p).
void show_version();
// Runs the whole main sequence on the process arguments; never returns.
[[noreturn]] void run_main_sequence(int argc, char** argv);

}  // namespace driver
