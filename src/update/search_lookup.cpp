// Directory search and archive members for the modification-time look-up.
#include "update/search_lookup_internal.h"

#include <cstring>
#include <string>

#include "core/string_cache.h"
#include "graph/archive.h"
#include "graph/search_paths.h"
#include "update/library_search_internal.h"
#include "update/lookup_mtime.h"

namespace update {

using graph::file_node;
using graph::timestamp;

search_outcome search_paths_lookup(file_node** file, timestamp* time) {
  // Stays ts_unknown when the search finds a path without learning its time.
  timestamp learned = graph::ts_unknown;
  const char* found = graph::find_in_search_paths((*file)->name, &learned, nullptr, nullptr);
  // A -lNAME word is first searched for literally; the library patterns are tried only when that
  // finds nothing.
  if (found == nullptr && std::strncmp((*file)->name, "-l", 2) == 0)
    found = find_library_file((*file)->name, &learned);
  if (found == nullptr) return search_outcome::not_found;
  if (learned != graph::ts_unknown) (*file)->known_mtime = learned;
  // For a hit of the form DIR/NAME this is the length of DIR: "src/foo.c" for "foo.c" gives 9 - 5
  // - 1 = 3.
  size_t dir_length = std::strlen(found) - std::strlen((*file)->name) - 1;
  if (graph::in_gpath(found, dir_length)) {
    // A GPATH file is used where it was found: it takes that path as its name.
    graph::file_rename(*file, found);
    *file = graph::follow_renames(*file);
    *time = (*file)->known_mtime != graph::ts_unknown ? (*file)->known_mtime : lookup_mtime(*file, true);
    // The caller returns at once on this outcome, without settle_mtime, so known_mtime has to be
    // stored by now.
    return search_outcome::settled;
  }
  // The name stays, so that a recipe that remakes the file makes it here.
  graph::file_rekey(*file, found);
  *file = graph::follow_renames(*file);
  *time = learned == graph::ts_very_old || learned == graph::ts_max ? learned : path_mtime(found);
  // The caller goes on to settle_mtime, which stores *time along the chain.
  return search_outcome::found;
}

bool library_in_search_paths(const char* candidate, library_match* best) {
  library_match found;
  found.path = graph::find_in_search_paths(candidate, &found.time, &found.entry, &found.dir);
  if (found.path == nullptr) return false;
  // An equal rank does not replace the match, so the earlier pattern wins a tie. With best at
  // entry 1, directory 0, a hit at entry 0, directory 3 wins and one at entry 1, directory 2
  // loses.
  if (best->path != nullptr &&
      (found.entry > best->entry || (found.entry == best->entry && found.dir >= best->dir))) {
    return false;
  }
  *best = found;
  return true;
}

// The archive's own time is looked up first, because that search may move the archive and the
// member's name has to follow it: lib.a(x.o) becomes sub/lib.a(x.o) when the archive is found as
// sub/lib.a.
bool member_lookup(file_node** file, bool search, timestamp* time) {
  std::string archive, member;
  graph::split_member_name((*file)->name, &archive, &member);
  file_node* archive_entry = graph::file_find(archive.c_str());
  if (archive_entry == nullptr) archive_entry = graph::file_add(core::intern_string(archive.c_str()));
  timestamp archive_time = lookup_mtime(archive_entry, search);
  archive_entry = graph::follow_renames(archive_entry);
  if (search && std::strcmp(archive_entry->hname, archive.c_str()) != 0) {
    // The archive was found along the search paths: so is the member.
    std::string moved = std::string(archive_entry->hname) + '(' + member + ')';
    const char* name = core::intern_string(moved.c_str());
    // The member is treated like its archive: renamed when the archive's name is the path found,
    // otherwise only keyed under that path while its name stays.
    if (archive_entry->name == archive_entry->hname) {
      graph::file_rename(*file, name);
    } else {
      graph::file_rekey(*file, name);
    }
    *file = graph::follow_renames(*file);
  }
  (*file)->low_res_time = true;
  if (archive_time == graph::ts_absent) return false;
  // A date of -1 means the archive exists without this member; the absent time is then returned
  // with true, so the caller stores it.
  int64_t date = graph::member_date((*file)->hname);
  *time = date == -1 ? graph::ts_absent : graph::timestamp_from_seconds((*file)->hname, date, 0);
  return true;
}

}  // namespace update
