// Finding and reading makefiles: the start-up ones (MAKEFILES, -f, default
// names) and each single one (tilde, include directories, MAKEFILE_LIST).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/file_time.h"
#include "run/messages.h"
#include "run/run_state.h"
#include "run/settings.h"

namespace graph {
struct file_node;
struct prereq;
}  // namespace graph

namespace reader {

// Makefile read flags, kept in makefile_flags of each makefile_list entry.
enum : uint8_t { mf_no_default_goal = 1, mf_included = 2, mf_optional = 4, mf_no_tilde = 8 };

// Most makefiles being read inside one another at once; a deeper include
// (such as a makefile that includes itself) is fatal.
enum : unsigned { max_include_depth = 200 };

// A mandatory include that could not be read: unless the makefile stage
// remakes it (and the program starts over), the run stops at its line.
struct unread_include {
  const char* name;       // interned, as the directive gave it
  run::source_loc where;  // the include line (file name interned)
  int error;              // why it could not be read
};
// Every unread mandatory include of this run, in reading order.
extern std::vector<unread_include> unread_includes;
// Records one (the include directive calls it beside its message).
void note_unread_include(const char* name, const run::source_loc& where, int error);

// Reads the makefile `name` under the mf_ `flags`, recording it at the head
// of run::makefile_list whether or not it opens.  1 when it was read; 0
// when it could not be opened, with errno kept for the caller's message.
// `recorded_entry`, when given, receives its makefile_list entry.
int read_one_makefile(const char* name, unsigned flags, graph::prereq** recorded_entry = nullptr);
// The modification time the makefile `file` had when this run last opened it
// to read it, in *time: true while nothing this process did may have changed
// the file system since, so that the makefile stage need not take the file's
// status again.  False for a file not read, or when something may have
// changed it (then only a fresh status tells).
bool opened_makefile_time(const graph::file_node* file, platform::file_time* time);
// Reads MAKEFILES, then the -f makefiles (their list entries become the names
// recorded) or the first default makefile; returns run::makefile_list.
graph::prereq* read_startup_makefiles(run::text_list* makefiles);
// Closes and forgets the makefiles being read, their conditionals and the
// includes noted as unread (a fresh start for the fuzz targets, whose runs
// may end in the middle of a makefile).
void reset_reading_for_tests();

}  // namespace reader
