// Deleting half-made targets.  A file whose time on disk is still the one the
// update walk recorded was not touched by the failed command, so it is kept:
// it may be a good file from an earlier run.
#include "exec/delete_targets_internal.h"

#include <cerrno>

#include "exec/jobs.h"
#include "exec/unfinished_targets_internal.h"
#include "graph/archive.h"
#include "graph/file_table.h"
#include "graph/timestamp.h"
#include "platform/file_time.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "run/messages.h"
#include "update/lookup_mtime.h"

namespace exec {

void delete_target_file(graph::file_node* file, const char* on_behalf_of) {
  if (file->is_precious || file->is_phony) return;
  if (graph::is_member_name(file->name)) {
    // A member cannot be removed from its archive here; the most we can do is
    // warn when the failed recipe seems to have changed it.
    // The other reserved values keep their distance below second 0, as the
    // date of no member.
    const int64_t recorded = file->known_mtime == graph::ts_absent ? -1
                             : file->known_mtime < graph::ts_min
                                 ? static_cast<int64_t>(file->known_mtime) - static_cast<int64_t>(graph::ts_min)
                                 : graph::timestamp_seconds(file->known_mtime);
    if (graph::member_date(file->name) != recorded) {
      if (on_behalf_of != nullptr) {
        run::msg_error(nullptr, "*** [%s] Archive member '%s' may be bogus; not deleted", on_behalf_of,
                       file->name);
      } else {
        run::msg_error(nullptr, "*** Archive member '%s' may be bogus; not deleted", file->name);
      }
    }
    return;
  }
  if (!platform::is_regular_file(file->name)) return;
  if (update::path_mtime(file->name) == file->known_mtime) return;
  if (on_behalf_of != nullptr) {
    run::msg_error(nullptr, "*** [%s] Deleting file '%s'", on_behalf_of, file->name);
  } else {
    run::msg_error(nullptr, "*** Deleting file '%s'", file->name);
  }
  if (platform::remove_file(file->name) != 0 && !platform::is_absent_error(errno)) {
    run::msg_perror("unlink: ", file->name);
  }
}

void delete_job_targets(job_child* job) {
  if (job->targets_deleted) return;
  graph::file_node* file = job->target_file;
  delete_target_file(file, nullptr);
  for (graph::prereq* also = file->also_makes; also != nullptr; also = also->next) {
    delete_target_file(also->file, file->name);
  }
  // Only now: a last resort that breaks in above must still find them.
  unwatch_job_targets(job);
  job->targets_deleted = true;
}

}  // namespace exec
