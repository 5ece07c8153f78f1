// Touching a target instead of running its recipe (-t).
#pragma once

namespace graph { struct file_node; }

namespace update {

// Prints "touch NAME" (unless -s) and, unless -n, gives the file a new
// modification time; status_success or status_failed.
int touch_target(graph::file_node* file);

}  // namespace update
