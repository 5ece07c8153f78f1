// The switch settings with their initial values.
#include "run/settings.h"

namespace run {

switch_settings settings;

assignment_link* command_line_assignments = nullptr;
graph::prereq* goal_list = nullptr;
graph::prereq* goal_last = nullptr;

namespace {
void (*makeflags_builder)() = nullptr;
}

void set_makeflags_builder(void (*build)()) { makeflags_builder = build; }

void rebuild_makeflags() {
  if (makeflags_builder != nullptr) makeflags_builder();
}

}  // namespace run
