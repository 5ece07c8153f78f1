// The driver's process-wide state, shared by the steps of the main sequence
// and read by the other subsystems.
#include "driver/driver.h"
#include "driver/main_steps.h"

namespace driver {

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

std::string current_directory;
int final_status = 0;
vars::var_record* default_goal_var = nullptr;

}  // namespace driver
