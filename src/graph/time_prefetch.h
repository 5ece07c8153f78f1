// Times taken ahead: while the makefiles are read, a background thread takes
// the status of each file name as it enters the file table, so that the
// update walk finds most times already taken instead of asking the system
// for one file after another.
#pragma once

#include "platform/file_time.h"

namespace graph {

struct file_node;

// Files entered from now on get their status taken ahead (the driver, before
// the makefiles are read).
void start_time_prefetch();
// Files entered from now on are not queued; those queued are still taken.
void stop_time_prefetch();
// Queues `file`, new in the file table, while prefetching is on.
void queue_time_probe(file_node* file);
// Takes nothing ahead for `file` (a makefile: its status came with its
// opening), unless a thread already began.
void skip_time_probe(file_node* file);

// The status taken ahead for `file`: true with *error 0 and *time set, or
// *error the errno of the failed status call, when one was taken for its
// name and nothing this process did since may have changed the file system.
// False when the caller must take the status itself.  Each probe answers once.
bool take_prefetched_time(file_node* file, platform::file_time* time, int* error);

}  // namespace graph
