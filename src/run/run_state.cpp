// The run's shared state with its initial values.
#include "run/run_state.h"

namespace run {

// Messages may be printed before argv[0] is looked at (tests, early faults).
const char* self_name = "qormake";
unsigned nesting_level = 0;
const char* launch_directory = nullptr;
const char* announced_directory = nullptr;
unsigned restart_count = 0;
bool remaking_makefiles = false;
bool force_remake = false;
bool clock_skew_seen = false;
char* stdin_makefile_copy = nullptr;
graph::prereq* makefile_list = nullptr;
unsigned created_slot_count = 0;

}  // namespace run
