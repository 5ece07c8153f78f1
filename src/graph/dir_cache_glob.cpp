// Wildcard expansion through the directory cache: each directory is listed
// once per run (unless it changes), however many patterns look into it.
#include <cstring>
#include <string>

#include "core/glob.h"
#include "graph/dir_cache.h"
#include "platform/dir_list.h"
#include "platform/paths.h"

namespace graph {

namespace {

struct glob_stream {
  dir_listing* listing = nullptr;
  uint32_t slot = 0;
};

void* glob_open_dir(const char* name) {
  dir_listing* listing = find_dir(name)->contents;
  if (listing == nullptr || listing->listed_names.slots == nullptr) return nullptr;
  listing_has_file(listing, nullptr);
  make_owed_marks(listing);
  glob_stream* stream = new glob_stream();
  stream->listing = listing;
  return stream;
}

// Names are interned, so the entry handed out needs no buffer of its own.
const char* glob_read_dir(void* opened) {
  glob_stream* stream = static_cast<glob_stream*>(opened);
  const core::hash_table& names = stream->listing->listed_names;
  while (stream->slot < names.size) {
    void* const* slot = &names.slots[stream->slot++];
    if (core::ht_slot_empty(slot)) continue;
    const listed_file* entry = static_cast<const listed_file*>(*slot);
    if (!entry->impossible) return entry->name;
  }
  return nullptr;
}

void glob_close_dir(void* opened) { delete static_cast<glob_stream*>(opened); }

// "dir/." must name a directory: its status alone would also be taken for
// a plain file on some systems.
int glob_stat(const char* name, platform::file_status* status) {
  size_t length = std::strlen(name);
  if (length > 2 && name[length - 1] == '.' && platform::is_dir_separator(name[length - 2])) {
    std::string without(name, length - 2);
    platform::file_status dir_status;
    if (platform::stat_path(without.c_str(), &dir_status) != 0 || !dir_status.is_directory) return -1;
  }
  return platform::stat_path(name, status);
}

}  // namespace

void setup_glob_hooks(core::glob_state* state) {
  state->hooks.open_dir = glob_open_dir;
  state->hooks.read_dir = glob_read_dir;
  state->hooks.close_dir = glob_close_dir;
  state->hooks.stat = glob_stat;
  state->hooks.lstat = platform::lstat_path;
}

}  // namespace graph
