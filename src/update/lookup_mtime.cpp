// Modification-time look-up: the file's status, the future-time warning and
// the storing of the time in every entry of the file's chain.
#include "update/lookup_mtime.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "graph/archive.h"
#include "graph/time_prefetch.h"
#include "platform/file_time.h"
#include "platform/paths.h"
#include "run/messages.h"
#include "run/run_state.h"
#include "run/settings.h"
#include "update/search_lookup_internal.h"

namespace update {

using graph::file_node;
using graph::timestamp;

namespace {

// The latest current time read for the future-time check.
timestamp now_limit = 0;

// -L: the latest time among the links from `path` to the file it names.
// The chain is followed link by link; a relative target is taken from the
// directory of the link that holds it.
platform::file_time latest_link_time(const char* path, platform::file_time latest) {
  std::string current = path;
  std::string target;
  platform::file_time link_time;
  // The target exists (its status was taken), so the chain ends; the bound
  // only guards against a chain changed under us into a loop.
  for (int hops = 0; hops < 64 && platform::read_symbolic_link(current.c_str(), &link_time, &target); ++hops) {
    if (link_time.seconds > latest.seconds ||
        (link_time.seconds == latest.seconds && link_time.nanoseconds > latest.nanoseconds)) {
      latest = link_time;
    }
    if (target.empty() || !platform::is_dir_separator(target[0])) {
      size_t slash = current.size();
      while (slash > 0 && !platform::is_dir_separator(current[slash - 1])) --slash;
      target.insert(0, current, 0, slash);
    }
    current.swap(target);
  }
  return latest;
}

void check_future(const file_node* file, timestamp time) {
  if (run::clock_skew_seen || time == graph::ts_absent || time == graph::ts_max || file->was_updated) return;
  // Files on FAT volumes may be dated up to 3 seconds ahead.
  constexpr timestamp allowance = 3 * graph::ts_units_per_second;
  timestamp adjusted = time >= graph::ts_min + allowance ? time - allowance : time;
  timestamp now = 0;
  if (now_limit < adjusted) {
    int resolution = 1000000000;
    now = graph::timestamp_now(&resolution);
    // The clock reads whole seconds: any time within the current one is not
    // in the future.
    now_limit = now + static_cast<timestamp>(resolution) - 1;
  }
  if (now_limit >= adjusted) return;
  double distance = static_cast<double>(graph::timestamp_seconds(time) - graph::timestamp_seconds(now));
  char text[64];
  if (distance >= 99 && distance <= 4294967295.0) {
    std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(distance));
  } else {
    std::snprintf(text, sizeof text, "%.2g", distance);
  }
  run::msg_error(nullptr, "Warning: File '%s' has modification time %s s in the future", file->name, text);
  run::clock_skew_seen = true;
}

// The time of `path` from its status: with -L the latest along its links.
timestamp taken_time(const char* path, platform::file_time time) {
  if (run::settings.check_symlinks) time = latest_link_time(path, time);
  return graph::timestamp_from_seconds(path, time.seconds, time.nanoseconds);
}

// Stores the time found for `file` in every entry of its chain, after the
// adjustments every look-up makes.
timestamp settle_mtime(file_node* file, timestamp time) {
  // A file named as having one-second resolution may carry a fraction a
  // tool invented (microseconds from utimes, say): only its second counts.
  if (file->low_res_time) time = graph::timestamp_whole_second(time);
  check_future(file, time);

  for (file_node* entry = file->double_colon_head != nullptr ? file->double_colon_head : file; entry != nullptr;
       entry = entry->chain_next) {
    // A file that existed before the run was not made as an intermediate.
    if (time != graph::ts_absent && entry->command_state == graph::state_not_started &&
        !entry->implicit_tried && entry->is_intermediate) {
      entry->is_intermediate = false;
    }
    entry->known_mtime = time;
  }
  return time;
}

}  // namespace

namespace {

// The time a status call gave for `path`: `error` is 0 or its errno.
timestamp status_time(const char* path, int error, const platform::file_time& time) {
  if (error == 0) return taken_time(path, time);
  if (!platform::is_absent_error(error)) {
    errno = error;
    run::msg_perror("stat: ", path);
  }
  return graph::ts_absent;
}

// The time of `file` under its name as it stands, from the status taken
// ahead when there is one.
timestamp file_name_mtime(file_node* file) {
  platform::file_time time;
  int error = 0;
  if (graph::take_prefetched_time(file, &time, &error)) return status_time(file->name, error, time);
  return path_mtime(file->name);
}

}  // namespace

timestamp path_mtime(const char* path) {
  platform::file_time time;
  const int error = platform::file_mtime(path, &time) == 0 ? 0 : errno;
  return status_time(path, error, time);
}

timestamp lookup_mtime(file_node* file, bool search) {
  timestamp time = graph::ts_absent;
  if (graph::is_member_name(file->name)) {
    if (!member_lookup(&file, search, &time)) return graph::ts_absent;
  } else {
    time = file_name_mtime(file);
    if (time == graph::ts_absent && search && !file->vpath_ignored) {
      if (search_paths_lookup(&file, &time) == search_outcome::settled) return time;
    }
  }
  return settle_mtime(file, time);
}

timestamp lookup_taken_mtime(file_node* file, const platform::file_time& taken) {
  if (graph::is_member_name(file->name)) return lookup_mtime(file, false);
  return settle_mtime(file, taken_time(file->name, taken));
}

}  // namespace update
