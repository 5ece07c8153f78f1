// The directory cache: which files exist, answered from directory listings
// read once and kept, plus the names known not to exist ("impossible").
#pragma once

#include <cstdint>
#include <vector>

#include "core/hash_table.h"

namespace core {
struct glob_state;
}
namespace platform {
struct dir_stream;
}

namespace graph {

// One name of a listing.
struct listed_file {
  const char* name = nullptr;  // interned
  size_t length = 0;
  bool impossible = false;  // known not to exist, whatever the listing says later
};

// How implicit search names the impossible marks of one failure it
// remembered (implicit_failures_internal.h).
struct mark_plan;

struct listing_ahead;

// Impossible marks owed to a listing: those `plan` gives for the name
// `subject` (interned).
struct deferred_marks {
  const char* subject = nullptr;
  const mark_plan* plan = nullptr;
};

// One directory on disk, shared by every name that reaches it.
struct dir_listing {
  uint64_t device = 0;
  uint64_t inode = 0;         // 0: the system has no file numbers; path_key tells apart
  char* path_key = nullptr;   // absolute path, owned; null for a listing never read
  int64_t mtime_seconds = 0;  // the directory's time when the listing was last (re)started
  int64_t mtime_nanoseconds = 0;
  int fs_kind = 0;                              // platform::fs_fat, fs_ntfs or fs_other
  core::hash_table listed_names;                // of listed_file; no slots: the directory failed to open
  platform::dir_stream* open_stream = nullptr;  // while the listing is half read from the system
  // While it is half read from a listing read ahead (time_prefetch.h): the
  // entries, and the next one to take in.  Read as the system's stream would
  // be, so that what the listing holds never depends on which came first.
  listing_ahead* ahead = nullptr;
  const char* ahead_next = nullptr;
  uint64_t checked_at = 0;                 // run::fs_change_count when the directory was last looked at
  uint64_t generation = 0;                 // moves each time a reading of the directory starts
  std::vector<deferred_marks> owed_marks;  // made, in order, before anything reads listed_names
  // The first and last one and two characters of every name read from the
  // directory, one hashed bit each: a clear bit is a certain "no" (names
  // are never taken out).
  uint64_t name_ends[8] = {};
};

// One directory name as asked for ("foo" and "foo/" are two records).
struct dir_record {
  const char* name = nullptr;       // interned
  dir_listing* contents = nullptr;  // null when the directory's status failed
};

// Creates the directory tables, releasing any earlier ones (tests start fresh).
void init_dir_tables();
// True while `listing` is half read: more of its directory's entries may
// come in.
bool listing_half_read(const dir_listing* listing);
// The record of the directory `name`, created (and its listing started) on first use.
dir_record* find_dir(const char* name);
// Reads the rest of `listing` and, after a change to the file system since
// its last look, looks at the directory again: then it holds every name.
void settle_listing(dir_listing* listing);
// True when `listing` holds `name` (an empty name: the directory exists); a
// null name reads the rest of the listing and returns false.
bool listing_has_file(dir_listing* listing, const char* name);
// listing_has_file on the listing of the directory `dir`.
bool dir_has_file(const char* dir, const char* name);
// True when a file exists under `path`, as far as the cache knows; an
// archive member "lib(m.o)" exists when its date can be read.
bool file_present(const char* path);
// Records that `path` does not exist; the mark survives later re-reads.
void mark_impossible(const char* path);
// Owes `listing` (which has its names table) the marks `plan` gives for
// `subject`: they are made in the order owed, before the next question
// that reads its names, so that nobody can tell them from marks made now.
void owe_marks(dir_listing* listing, const char* subject, const mark_plan* plan);
// False when no name read into `listing` so far begins with the `head_length`
// characters of `head` (one or two are looked at) or ends with those of
// `tail`; true when one may.
bool listing_may_have_ends(const dir_listing* listing, const char* head, size_t head_length, const char* tail,
                           size_t tail_length);
// Makes the marks owed to `listing`.
void make_owed_marks(dir_listing* listing);
// True when `path` was marked impossible; never reads a directory.
bool is_impossible(const char* path);
// What the cache can tell of `path` without reading or asking the system.
enum class known_presence { impossible, present, absent, unknown };
// known_presence::absent means file_present would say false now; unknown
// that only file_present can tell (half-read listing, a change since the
// last look, a directory never asked about, an archive member).
known_presence presence_known(const char* path);
// Gives wildcard expansion the cache's directory functions.
void setup_glob_hooks(core::glob_state* state);
// The directory section of the data-base print.
void print_dir_table();

// How many directory streams the cache holds open (at most ten stay half read).
extern unsigned open_listing_streams;
// Every dir_record, keyed by name (walked in slot order by the print).
extern core::hash_table dir_table;

}  // namespace graph
