// Times and listings taken ahead: while the makefiles are read, background
// threads take the status of each file name as it enters the file table,
// and once they are read, the directories implicit search will look into, so
// that the update walk finds most times already taken and most listings
// already read instead of asking the system for one after another.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/dir_list.h"
#include "platform/file_time.h"

namespace graph {

struct file_node;
struct prereq;

// Files entered from now on get their status taken ahead (the driver, before
// the makefiles are read).
void start_time_prefetch();
// Files entered from now on are not queued; those queued are still taken.
// Queues the directories of the files left without a recipe (the driver,
// once the makefiles are read), unless no pattern rule can send implicit
// search there.
void stop_time_prefetch();
// Queues `file`, new in the file table, while prefetching is on.
void queue_time_probe(file_node* file);
// While prefetching is on: the prerequisites of a rule that has a recipe
// will be checked by the walk, and implicit search will look in the
// directory of each that has no recipe of its own (so far), so those
// directories are read ahead from now on, not only once the reading ends.
void queue_listings_of(const prereq* prereqs);
// Takes nothing ahead for `file` (a makefile: its status came with its
// opening), unless a thread already began.
void skip_time_probe(file_node* file);

// The status taken ahead for `file`: true with *error 0 and *time set, or
// *error the errno of the failed status call, when one was taken for its
// name and nothing this process did since may have changed the file system.
// False when the caller must take the status itself.  Each probe answers once.
bool take_prefetched_time(file_node* file, platform::file_time* time, int* error);

// A directory read ahead: what the directory cache would learn by taking its
// status and reading its listing to the end.
struct listing_ahead {
  std::string path;      // as listings name it (dir_cache_paths_internal.h)
  int status_error = 0;  // errno of the failed status call; 0: `identity` holds
  platform::dir_identity identity;
  bool opened = false;       // the directory could be opened: `names` holds every entry
  bool read_failed = false;  // the reading stopped on an error: use nothing of it
  std::string names;         // each entry followed by a null, in the system's order
  size_t count = 0;
};

// The listing of `dir` (final separators stripped) read ahead, when one was
// read and nothing this process did since it was queued may have changed the
// file system; null when the caller must read the directory itself.  Each
// answers once.
std::unique_ptr<listing_ahead> take_prefetched_listing(const char* dir);

}  // namespace graph
