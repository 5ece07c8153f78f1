// State shared only by the steps of the main sequence.
#include "driver/main_steps.h"

namespace driver {

std::string current_directory;
int final_status = 0;
vars::var_record* default_goal_var = nullptr;

}  // namespace driver
