// The run's shared state: who we are, where we run, and what the main
// sequence has decided so far.  The driver sets it; every room may read it.
#pragma once

namespace graph {
struct prereq;
}

namespace run {

extern const char* self_name;            // program name of message prefixes
extern unsigned nesting_level;           // from MAKELEVEL; 0 at top level
extern const char* launch_directory;     // working directory at start, or null
extern const char* announced_directory;  // shown by Entering/Leaving lines, or null
extern unsigned restart_count;           // from MAKE_RESTARTS
extern bool remaking_makefiles;
extern bool force_remake;
extern bool clock_skew_seen;
extern char* stdin_makefile_copy;     // path of the standard-input copy, or null
extern graph::prereq* makefile_list;  // the makefiles read, with their mf_ flags
extern unsigned created_slot_count;   // slot count of the jobserver this process made; 0 otherwise

}  // namespace run
