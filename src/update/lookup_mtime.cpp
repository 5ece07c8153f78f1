// Modification-time look-up: the file's status (with -L the latest time along
// a chain of symbolic links), library search for -lNAME, the future-time
// warning and the storing of the time in every entry of the file's chain.
#include "update/lookup_mtime.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/file_time.h"
#include "platform/paths.h"
#include "run/messages.h"
#include "run/run_state.h"
#include "run/settings.h"
#include "update/library_search.h"
#include "update/member_name.h"
#include "vars/variables.h"

namespace update {

using graph::file_node;
using graph::timestamp;

namespace {

// The latest current time read for the future-time check.
timestamp now_limit = 0;

bool variable_is_set(const char* name) {
  vars::var_record* record = vars::lookup_var(name, std::strlen(name));
  if (record == nullptr || record->value == nullptr) return false;
  for (const char* c = record->value; *c != '\0'; ++c) {
    if (*c != ' ' && *c != '\t') return true;
  }
  return false;
}

// Directory search is not there yet: refuse rather than guess.
void refuse_directory_search(const file_node* file) {
  if (variable_is_set("VPATH") || variable_is_set("GPATH")) {
    run::msg_fatal(nullptr, 0, "directory search (VPATH, GPATH) for '%s' is not yet supported", file->name);
  }
}

// A -lNAME file that is not where its name says: the library found takes
// its place under the found path (keeping its name for a recipe) with the
// found file's time.  Found in a GPATH directory it would be renamed
// instead; no GPATH directory exists while directory search is refused.
timestamp search_library(file_node** file) {
  timestamp learned = graph::ts_unknown;
  const char* found = find_library_file((*file)->name, &learned);
  if (found == nullptr) return graph::ts_absent;
  if (learned != graph::ts_unknown) (*file)->known_mtime = learned;
  graph::file_rekey(*file, found);
  *file = graph::follow_renames(*file);
  if (learned == graph::ts_very_old || learned == graph::ts_max) return learned;
  return path_mtime(found);
}

// -L: the latest time among the links from `path` to the file it names.
// The chain is followed link by link; a relative target is taken from the
// directory of the link that holds it.
int64_t latest_link_time(const char* path, int64_t seconds) {
  std::string current = path;
  std::string target;
  int64_t link_seconds = 0;
  // The target exists (its status was taken), so the chain ends; the bound
  // only guards against a chain changed under us into a loop.
  for (int hops = 0; hops < 64 && platform::read_symbolic_link(current.c_str(), &link_seconds, &target); ++hops) {
    if (link_seconds > seconds) seconds = link_seconds;
    if (target.empty() || !platform::is_dir_separator(target[0])) {
      size_t slash = current.size();
      while (slash > 0 && !platform::is_dir_separator(current[slash - 1])) --slash;
      target.insert(0, current, 0, slash);
    }
    current.swap(target);
  }
  return seconds;
}

void check_future(const file_node* file, timestamp time) {
  if (run::clock_skew_seen || time == graph::ts_absent || time == graph::ts_max || file->was_updated) return;
  // Files on FAT volumes may be dated up to 3 seconds ahead.
  timestamp adjusted = time >= 6 ? time - 3 : time;
  timestamp now = 0;
  if (now_limit < adjusted) {
    int resolution = 1000000000;
    now = graph::timestamp_now(&resolution);
    timestamp units = resolution > 1000000000 ? static_cast<timestamp>(resolution / 1000000000) : 1;
    now_limit = now + units - 1;
  }
  if (now_limit >= adjusted) return;
  double distance = static_cast<double>(static_cast<uint32_t>(time - now));
  char text[64];
  if (distance >= 99 && distance <= 4294967295.0) {
    std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(distance));
  } else {
    std::snprintf(text, sizeof text, "%.2g", distance);
  }
  run::msg_error(nullptr, 0, "Warning: File '%s' has modification time %s s in the future", file->name, text);
  run::clock_skew_seen = true;
}

}  // namespace

timestamp path_mtime(const char* path) {
  int64_t seconds = 0;
  if (platform::file_mtime_seconds(path, &seconds) == 0) {
    if (run::opt_check_symlinks) seconds = latest_link_time(path, seconds);
    return graph::timestamp_from_seconds(path, seconds, 0);
  }
  if (!platform::is_absent_error(errno)) run::msg_perror("stat: ", path);
  return graph::ts_absent;
}

timestamp lookup_mtime(file_node* file, bool search) {
  if (is_member_name(file->name)) {
    run::msg_fatal(nullptr, 0, "archive member '%s': archive members are not yet supported", file->name);
  }
  timestamp time = path_mtime(file->name);
  if (time == graph::ts_absent && search && !file->vpath_ignored) {
    refuse_directory_search(file);
    if (std::strncmp(file->name, "-l", 2) == 0) time = search_library(&file);
  }
  check_future(file, time);

  for (file_node* entry = file->double_colon_head != nullptr ? file->double_colon_head : file; entry != nullptr;
       entry = entry->chain_next) {
    // A file that existed before the run was not made as an intermediate.
    if (time != graph::ts_absent && entry->command_state == graph::state_not_started && !entry->implicit_tried &&
        entry->is_intermediate) {
      entry->is_intermediate = false;
    }
    entry->known_mtime = time;
  }
  return time;
}

}  // namespace update
