// The makefile stage: the makefiles themselves are brought up to date first;
// when one of them changed, the program starts over with the new text.
#include <cstdio>
#include <vector>

#include "driver/driver.h"
#include "driver/main_steps.h"
#include "driver/options.h"
#include "graph/file_table.h"
#include "platform/error_text.h"
#include "platform/file_time.h"
#include "read/makefile_search.h"
#include "run/exit.h"
#include "run/fs_changes.h"
#include "run/messages.h"
#include "run/run_state.h"
#include "run/settings.h"
#include "update/lookup_mtime.h"
#include "update/update_goals.h"

namespace driver {

namespace {

graph::timestamp current_time(graph::file_node* file) {
  if (file->known_mtime != graph::ts_unknown) return file->known_mtime;
  // Its status was taken when it was opened, and nothing since may have
  // changed it: thousands of included makefiles need not be asked again.
  platform::file_time opened;
  if (reader::opened_makefile_time(file, &opened)) return update::lookup_taken_mtime(file, opened);
  return update::lookup_mtime(file, false);
}

// A double-colon makefile rule with a recipe and no prerequisites would remake
// the makefile on every run, re-executing forever.
bool might_loop(const graph::file_node* file) {
  if (file->double_colon_head == nullptr) return false;
  for (const graph::file_node* entry = file; entry != nullptr; entry = entry->chain_next) {
    if (entry->prereqs == nullptr && entry->recipe != nullptr) return true;
  }
  return false;
}

// Drops the looping makefiles and stamps the others, in list order.
std::vector<graph::timestamp> stamp_makefiles() {
  std::vector<graph::timestamp> stamps;
  graph::prereq** link = &run::makefile_list;
  while (*link != nullptr) {
    graph::prereq* entry = *link;
    if (might_loop(entry->file)) {
      if (run::settings.debug_mask & run::debug_verbose) {
        std::printf("Makefile '%s' might loop; not remaking it.\n", entry->file->name);
        std::fflush(stdout);
      }
      *link = entry->next;
      continue;
    }
    stamps.push_back(current_time(entry->file));
    link = &entry->next;
  }
  return stamps;
}

// After a failed update: reports what could not be made; true when some
// makefile changed all the same (so the program must start over).
bool review_failed_makefiles(const std::vector<graph::timestamp>& stamps, bool* any_failed) {
  bool any_remade = false;
  size_t i = 0;
  for (graph::prereq* entry = run::makefile_list; entry != nullptr; entry = entry->next, ++i) {
    graph::file_node* file = entry->file;
    bool optional = (entry->makefile_flags & reader::mf_optional) != 0;
    file->considered_mark = false;
    if (file->was_updated) {
      if (file->remake_status == graph::status_success) {
        if (current_time(file) != stamps[i]) any_remade = true;
      } else if (!optional) {
        run::msg_error(nullptr, "Failed to remake makefile '%s'.", file->name);
        graph::timestamp now = current_time(file);
        if (now != graph::ts_absent && now != stamps[i]) any_remade = true;
        final_status = 2;
      }
    } else if (!optional) {
      const char* name = entry->name != nullptr ? entry->name : file->name;
      if (entry->makefile_flags & reader::mf_included) {
        run::msg_error(nullptr, "Included makefile '%s' was not found.", name);
      } else {
        run::msg_error(nullptr, "Makefile '%s' was not found", name);
        *any_failed = true;
      }
    }
  }
  return any_remade;
}

// A mandatory include that was not read and was not made either (its rule ran
// without creating it, or failed under -k): going on would build with part of
// the makefiles missing.  A remake that was only simulated (-n, -q, -t on a
// makefile named as a goal) leaves the time ts_max and is not held against it.
void stop_for_unread_includes() {
  for (const reader::unread_include& include : reader::unread_includes) {
    graph::file_node* file = graph::file_find(include.name);
    if (file != nullptr && current_time(graph::follow_renames(file)) == graph::ts_max) continue;
    run::msg_fatal(&include.where, "%s: %s", include.name, platform::errno_text(include.error));
  }
}

}  // namespace

void update_makefiles(int argc, char** argv) {
  if (run::makefile_list == nullptr) return;
  unsigned saved_debug_mask = run::settings.debug_mask;
  if (!(run::settings.debug_mask & run::debug_makefiles)) run::settings.debug_mask = 0;
  if (run::settings.debug_mask & run::debug_basic) {
    std::printf("Updating makefiles....\n");
    std::fflush(stdout);
  }
  std::vector<graph::timestamp> stamps = stamp_makefiles();
  build_makeflags(true, true);

  run::remaking_makefiles = true;
  graph::update_status status = update::update_goals(run::makefile_list);
  run::remaking_makefiles = false;
  if (status != graph::status_none) run::note_fs_change();

  if (status == graph::status_success) reexecute(argc, argv);
  if (status == graph::status_failed) {
    bool any_failed = false;
    bool any_remade = review_failed_makefiles(stamps, &any_failed);
    run::makefile_list = nullptr;
    if (any_remade) reexecute(argc, argv);
    if (any_failed) run::finish_and_exit(2);
  }
  stop_for_unread_includes();
  run::settings.debug_mask = saved_debug_mask;
}

}  // namespace driver
