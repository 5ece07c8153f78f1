// Touching a target instead of running its recipe (-t).
#pragma once

#include "graph/file_table.h"

namespace update {

// Prints "touch NAME" (unless -s) and, unless -n, gives the file a new
// modification time; status_success or status_failed.
graph::update_status touch_target(graph::file_node* file);

}  // namespace update
