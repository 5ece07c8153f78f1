// Reading makefiles: one file at a time through the line interpreter, and
// the start-up set.  Every makefile asked for is recorded in makefile_list,
// found or not, so that the makefile stage may still try to make it.
#include "read/makefile_search.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/string_cache.h"
#include "core/text.h"
#include "graph/dir_cache.h"
#include "graph/file_table.h"
#include "graph/time_prefetch.h"
#include "platform/error_text.h"
#include "platform/makefile_stream.h"
#include "read/conditionals_internal.h"
#include "read/eval_source_internal.h"
#include "read/include_dirs.h"
#include "read/line_source_internal.h"
#include "vars/tilde.h"
#include "run/fs_changes.h"
#include "run/messages.h"
#include "run/run_state.h"
#include "run/settings.h"
#include "vars/expand.h"
#include "vars/variables.h"

namespace reader {

namespace {

const char* const default_names[] = {"QORmakefile", "makefile", "Makefile", "makefile.mak"};

// The makefiles being read, outermost first; their number is the include depth.
std::vector<platform::makefile_stream*> open_makefiles;

// What opening a makefile learned of its time, kept for the makefile stage.
struct opened_status {
  const char* name;  // interned: the name the file had when opened
  platform::file_time mtime;
  uint64_t taken_at;  // run::fs_change_count then
};
std::unordered_map<const graph::file_node*, opened_status> opened_statuses;

void print_reading_trace(const char* name, unsigned flags) {
  std::printf("Reading makefile '%s'", name);
  if (flags & mf_no_default_goal) std::printf(" (no default goal)");
  if (flags & mf_included) std::printf(" (search path)");
  if (flags & mf_optional) std::printf(" (don't care)");
  if (flags & mf_no_tilde) std::printf(" (no ~ expansion)");
  std::printf("...\n");
  std::fflush(stdout);
}

// Opens `name`; running out of memory or descriptors is fatal at once.
platform::makefile_stream* open_or_die(const char* name, platform::makefile_status* status) {
  platform::makefile_stream* file = platform::open_makefile_stream(name, status);
  if (file == nullptr && (errno == ENOMEM || errno == EMFILE || errno == ENFILE)) {
    std::string reason = platform::errno_text(errno);
    run::msg_fatal(vars::reading_location, "%s", reason.c_str());
  }
  return file;
}

graph::prereq* new_makefile_entry(const char* name, unsigned flags) {
  graph::file_node* file = graph::file_find(name);
  if (file == nullptr) {
    file = graph::file_add(name);
    // Opening the makefile took its status already.
    graph::skip_time_probe(file);
  }
  graph::prereq* entry = new graph::prereq();
  entry->file = file;
  entry->makefile_flags = static_cast<uint8_t>(flags);
  entry->missing_ok = (flags & mf_optional) != 0;
  return entry;
}

}  // namespace

std::vector<unread_include> unread_includes;

void note_unread_include(const char* name, const run::source_loc& where, int error) {
  run::source_loc kept{where.file != nullptr ? core::intern_string(where.file) : nullptr, where.line};
  unread_includes.push_back({core::intern_string(name), kept, error});
}

void reset_reading_for_tests() {
  for (platform::makefile_stream* file : open_makefiles) platform::close_makefile_stream(file);
  open_makefiles.clear();
  unread_includes.clear();
  opened_statuses.clear();
  reset_conditionals_for_tests();
}

int read_one_makefile(const char* name, unsigned flags, graph::prereq** recorded_entry) {
  if (run::settings.debug_mask & run::debug_verbose) print_reading_trace(name, flags);
  // Messages name the makefile as it was asked for; the location is kept by
  // the variables defined there, so the text lives for the run.
  const char* given = core::intern_string(name);
  if (open_makefiles.size() >= max_include_depth) {
    run::msg_fatal(vars::reading_location, "%s: included too deeply (more than %u levels)", given,
                   static_cast<unsigned>(max_include_depth));
  }
  char* home_name = (!(flags & mf_no_tilde) && name[0] == '~') ? vars::expand_tilde(name) : nullptr;
  if (home_name != nullptr) name = home_name;

  platform::makefile_status status;
  platform::makefile_stream* file = open_or_die(name, &status);
  std::string found;
  if (file == nullptr && (flags & mf_included) && name[0] != '/') {
    const int open_error = errno;
    for (const char** dir = include_dirs; dir != nullptr && *dir != nullptr && file == nullptr; ++dir) {
      found.assign(*dir).append("/").append(name);
      file = open_or_die(found.c_str(), &status);
    }
    if (file != nullptr)
      name = found.c_str();
    else
      errno = open_error;
  }
  const int open_error = errno;
  const char* recorded = core::intern_string(name);
  std::free(home_name);
  graph::prereq* entry = new_makefile_entry(recorded, flags);
  entry->next = run::makefile_list;
  run::makefile_list = entry;
  if (recorded_entry != nullptr) *recorded_entry = entry;
  if (file == nullptr) {
    errno = open_error;
    return 0;
  }
  if (status.timed) opened_statuses[entry->file] = {recorded, status.mtime, run::fs_change_count};

  const run::source_loc first_line{given, 1};
  vars::assign_var(&first_line, "MAKEFILE_LIST", recorded, vars::origin_file, vars::flavor_append, false);
  line_source source;
  init_file_source(&source, file, given, status.size);
  {
    vars::reading_location_guard reading(&source.where);
    open_makefiles.push_back(file);
    eval_source(&source, !(flags & mf_no_default_goal));
    open_makefiles.pop_back();
  }
  release_line_source(&source);
  platform::close_makefile_stream(file);
  return 1;
}

bool opened_makefile_time(const graph::file_node* file, platform::file_time* time) {
  auto found = opened_statuses.find(file);
  if (found == opened_statuses.end()) return false;
  const opened_status& opened = found->second;
  if (opened.name != file->name || opened.taken_at != run::fs_change_count) return false;
  *time = opened.mtime;
  return true;
}

namespace {

// Each word of $(MAKEFILES) is read like an optional included makefile.
void read_makefiles_variable() {
  const bool saved_warn = run::settings.warn_undefined;
  run::settings.warn_undefined = false;
  const std::string value = vars::expand_text("$(MAKEFILES)");
  run::settings.warn_undefined = saved_warn;
  const char* cursor = value.c_str();
  size_t length = 0;
  while (const char* word = core::next_word(&cursor, &length)) {
    read_one_makefile(std::string(word, length).c_str(), mf_no_default_goal | mf_included | mf_optional);
  }
}

// Reads a makefile the user named or that was found; a failure is reported
// and reading goes on.
// Returns its entry of the makefile list.
graph::prereq* read_named_makefile(const char* name) {
  graph::prereq* entry = nullptr;
  if (!read_one_makefile(name, 0, &entry)) run::msg_perror("", name);
  return entry;
}

}  // namespace

graph::prereq* read_startup_makefiles(run::text_list* makefiles) {
  vars::define_var("MAKEFILE_LIST", 13, "", vars::origin_file, false, vars::current_scope->set, nullptr);
  if (run::settings.debug_mask & run::debug_basic) {
    std::printf("Reading makefiles...\n");
    std::fflush(stdout);
  }
  read_makefiles_variable();
  if (makefiles != nullptr && makefiles->count > 0) {
    for (unsigned i = 0; i < makefiles->count; ++i) {
      // Not the head of the list: the makefiles it included went in front of it.
      makefiles->items[i] = read_named_makefile(makefiles->items[i])->file->name;
    }
    return run::makefile_list;
  }
  for (const char* name : default_names) {
    if (graph::file_present(name)) {
      read_named_makefile(name);
      return run::makefile_list;
    }
  }
  // None exists: the makefile stage may still make one, silently if not.
  graph::prereq** tail = &run::makefile_list;
  while (*tail != nullptr) tail = &(*tail)->next;
  for (const char* name : default_names) {
    *tail = new_makefile_entry(core::intern_string(name), mf_optional);
    tail = &(*tail)->next;
  }
  return run::makefile_list;
}

}  // namespace reader
