// The directory cache: records per directory name, listings per directory on
// disk, and the reading of listings.  A listing is read lazily: the stream
// stays open until a question needs a name further on, so that a lookup that
// hits early costs no more than the entries before it.
#include "graph/dir_cache.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "core/alloc.h"
#include "core/arena.h"
#include "core/string_cache.h"
#include "graph/archive.h"
#include "graph/dir_cache_paths_internal.h"
#include "graph/implicit_failures_internal.h"
#include "graph/implicit_shortcuts.h"
#include "graph/time_prefetch.h"
#include "platform/dir_list.h"
#include "platform/drive_letters.h"
#include "platform/paths.h"
#include "run/fs_changes.h"
#include "run/messages.h"

namespace graph {

core::hash_table dir_table;
unsigned open_listing_streams = 0;

namespace {

core::hash_table listing_table;
constexpr unsigned max_half_read = 10;

// The record last found by name.  Implicit search asks about many names in
// one directory in a row; this spares hashing the directory's name each time.
// Records live until the tables are set up again.
dir_record* last_record = nullptr;

// The record of directory `name`, or null when it was never asked about.
dir_record* known_dir(const char* name) {
  if (last_record != nullptr && std::strcmp(last_record->name, name) == 0) return last_record;
  dir_record key;
  key.name = name;
  dir_record* record = static_cast<dir_record*>(core::ht_lookup(&dir_table, &key));
  if (record != nullptr) last_record = record;
  return record;
}

// --- dir_table: records by name ---

uint32_t record_primary(const void* item) {
  return core::string_hash_primary(static_cast<const dir_record*>(item)->name);
}
uint32_t record_step(const void* item) {
  return core::string_hash_step(static_cast<const dir_record*>(item)->name);
}
int record_compare(const void* key, const void* item) {
  return std::strcmp(static_cast<const dir_record*>(key)->name, static_cast<const dir_record*>(item)->name);
}

// --- listing_table: listings by (device, inode), or (device, path) where the
// system has no file numbers.  The change time is no part of the key: one
// directory must have one listing, or impossible marks made through one name
// would be invisible through another.

uint32_t mix(uint64_t value) {
  value ^= value >> 33;
  value *= 0xff51afd7ed558ccdULL;
  value ^= value >> 33;
  return static_cast<uint32_t>(value);
}
uint32_t listing_primary(const void* item) {
  const dir_listing* listing = static_cast<const dir_listing*>(item);
  uint32_t hash = mix(listing->device * 31 + listing->inode);
  return listing->inode == 0 ? hash ^ core::string_hash_primary(listing->path_key) : hash;
}
uint32_t listing_step(const void* item) {
  const dir_listing* listing = static_cast<const dir_listing*>(item);
  uint32_t hash = mix(~(listing->device * 131 + listing->inode));
  return listing->inode == 0 ? hash ^ core::string_hash_step(listing->path_key) : hash;
}
int listing_compare(const void* key, const void* item) {
  const dir_listing* a = static_cast<const dir_listing*>(key);
  const dir_listing* b = static_cast<const dir_listing*>(item);
  if (a->device != b->device) return a->device < b->device ? -1 : 1;
  if (a->inode != b->inode) return a->inode < b->inode ? -1 : 1;
  return a->inode == 0 ? std::strcmp(a->path_key, b->path_key) : 0;
}

// --- listed_names: names of one listing ---

uint32_t name_primary(const void* item) {
  return core::string_hash_primary(static_cast<const listed_file*>(item)->name);
}
uint32_t name_step(const void* item) {
  return core::string_hash_step(static_cast<const listed_file*>(item)->name);
}
int name_compare(const void* key, const void* item) {
  const listed_file* a = static_cast<const listed_file*>(key);
  const listed_file* b = static_cast<const listed_file*>(item);
  if (a->length != b->length) return a->length < b->length ? -1 : 1;
  return std::memcmp(a->name, b->name, a->length);
}

// A listing read from the system starts at a size that suits most
// directories; one read ahead is sized to its entries, with room for the
// impossible marks implicit search adds to it.
void setup_names(dir_listing* listing, uint32_t expected = 107) {
  core::ht_setup(&listing->listed_names, expected, name_primary, name_step, name_compare);
}

enum end_kind : uint32_t { first_char = 1, first_pair = 2, last_char = 3, last_pair = 4 };

uint32_t end_bit(end_kind kind, unsigned char a, unsigned char b) {
  uint32_t key = (static_cast<uint32_t>(kind) << 16 | static_cast<uint32_t>(a) << 8 | b) * 0x9e3779b1u;
  key ^= key >> 15;
  key *= 0x85ebca6bu;
  return key >> (32 - 9);
}

bool end_set(const dir_listing* listing, uint32_t bit) {
  return (listing->name_ends[bit / 64] >> (bit % 64) & 1) != 0;
}

void note_name_ends(dir_listing* listing, const char* name, size_t length) {
  if (length == 0) return;
  const auto at = [name](size_t i) { return static_cast<unsigned char>(name[i]); };
  uint32_t bits[4] = {end_bit(first_char, at(0), 0), end_bit(last_char, at(length - 1), 0), 0, 0};
  size_t count = 2;
  if (length >= 2) {
    bits[count++] = end_bit(first_pair, at(0), at(1));
    bits[count++] = end_bit(last_pair, at(length - 2), at(length - 1));
  }
  for (size_t i = 0; i < count; ++i) listing->name_ends[bits[i] / 64] |= uint64_t{1} << (bits[i] % 64);
}

void close_stream(dir_listing* listing) {
  if (listing->ahead != nullptr) {
    delete listing->ahead;
    listing->ahead = nullptr;
  } else {
    platform::close_dir_stream(listing->open_stream);
    listing->open_stream = nullptr;
  }
  --open_listing_streams;
}

// The next entry of the listing's stream, null at its end (errno 0 then,
// unless the system's stream failed).
const char* next_entry(dir_listing* listing) {
  listing_ahead* ahead = listing->ahead;
  if (ahead == nullptr) return platform::read_dir_stream(listing->open_stream);
  errno = 0;
  const char* entry = listing->ahead_next;
  if (entry == ahead->names.data() + ahead->names.size()) return nullptr;
  listing->ahead_next += std::strlen(entry) + 1;
  return entry;
}

// Listed names live as long as the run: from the arena, one cursor step
// each, for the thousands a tree's listings hold.
listed_file* new_listed_file() { return new (core::arena_alloc(sizeof(listed_file))) listed_file(); }

// Takes in one entry of the directory.
void take_entry(dir_listing* listing, const char* entry, size_t length, bool first_read) {
  listed_file key;
  key.name = entry;
  key.length = length;
  note_name_ends(listing, entry, length);
  void** slot = core::ht_probe(&listing->listed_names, &key);
  // A re-read leaves known names alone, so impossible marks survive it; the
  // first read corrects marks made before the name was listed.
  if (core::ht_slot_empty(slot) || first_read) {
    listed_file* fresh = core::ht_slot_empty(slot) ? new_listed_file() : static_cast<listed_file*>(*slot);
    fresh->name = core::intern_string_len(entry, length);
    fresh->length = length;
    fresh->impossible = false;
    if (core::ht_slot_empty(slot)) core::ht_put_at(&listing->listed_names, fresh, slot);
  }
}

// Takes in the rest of the open stream; true as soon as `name` (may be null)
// comes by, leaving the stream open for later questions.
bool read_rest(dir_listing* listing, const char* name, bool stop_at_name, bool first_read) {
  make_owed_marks(listing);
  size_t name_length = name != nullptr ? std::strlen(name) : 0;
  bool seen = false;
  for (;;) {
    const char* entry = next_entry(listing);
    if (entry == nullptr) break;
    const size_t length = std::strlen(entry);
    take_entry(listing, entry, length, first_read);
    if (name != nullptr && length == name_length && std::memcmp(entry, name, name_length) == 0) {
      seen = true;
      if (stop_at_name) return true;
    }
  }
  if (errno != 0 && errno != EINTR) run::msg_fatal_perror("INTERNAL: readdir");
  close_stream(listing);
  return seen;
}

// Starts reading the listing again when the directory changed since it was
// last started.  The time is compared at full resolution: a file made in
// the same second as the last read must still be seen.  Only what this
// process did can have changed it, so while the change count stands still
// since the last look a miss is a miss, without asking the system again.
bool restart_if_changed(dir_listing* listing) {
  if (listing->path_key == nullptr || listing->checked_at == run::fs_change_count) return false;
  listing->checked_at = run::fs_change_count;
  platform::dir_identity now;
  if (platform::dir_identity_of(listing->path_key, &now) != 0) return false;
  if (listing->fs_kind != platform::fs_fat && now.mtime_seconds == listing->mtime_seconds &&
      now.mtime_nanoseconds == listing->mtime_nanoseconds) {
    return false;
  }
  listing->mtime_seconds = now.mtime_seconds;
  listing->mtime_nanoseconds = now.mtime_nanoseconds;
  listing->open_stream = platform::open_dir_stream(listing->path_key);
  if (listing->open_stream == nullptr) return false;
  ++open_listing_streams;
  ++listing->generation;
  return true;
}

dir_listing* find_listing(const char* name) {
  const std::string stripped(name, without_final_separators(name, std::strlen(name)));
  // Read ahead while the makefiles were read, as it would be read now.
  std::unique_ptr<listing_ahead> ahead = take_prefetched_listing(stripped.c_str());
  platform::dir_identity identity;
  if (ahead != nullptr) {
    if (ahead->status_error != 0) return nullptr;
    identity = ahead->identity;
  } else if (platform::dir_identity_of(stripped.c_str(), &identity) != 0) {
    return nullptr;
  }

  // "sub", "sub/" and "sub//" are one directory: where listings are keyed by
  // their absolute name, that name is taken without the final separators.
  std::string path = platform::absolute_path(stripped.c_str());
  dir_listing key;
  key.device = identity.device;
  key.inode = identity.inode;
  key.path_key = path.data();
  void** slot = core::ht_probe(&listing_table, &key);
  if (!core::ht_slot_empty(slot)) return static_cast<dir_listing*>(*slot);

  dir_listing* listing = new dir_listing();
  listing->device = identity.device;
  listing->inode = identity.inode;
  listing->path_key = core::strdup_or_die(path.c_str());
  listing->mtime_seconds = identity.mtime_seconds;
  listing->mtime_nanoseconds = identity.mtime_nanoseconds;
  listing->fs_kind = platform::file_system_kind(listing->path_key);
  listing->checked_at = run::fs_change_count;
  core::ht_put_at(&listing_table, listing, slot);

  if (ahead != nullptr) {
    if (!ahead->opened) return listing;
    setup_names(listing, static_cast<uint32_t>(ahead->count + ahead->count / 2 + 16));
    listing->ahead_next = ahead->names.data();
    listing->ahead = ahead.release();
  } else {
    listing->open_stream = platform::open_dir_stream(name);
    if (listing->open_stream == nullptr) return listing;
    setup_names(listing);
  }
  ++open_listing_streams;
  ++listing->generation;
  if (open_listing_streams >= max_half_read) read_rest(listing, nullptr, false, true);
  return listing;
}

void release_listing(void* item) {
  dir_listing* listing = static_cast<dir_listing*>(item);
  if (listing_half_read(listing)) close_stream(listing);
  if (listing->listed_names.slots != nullptr) core::ht_release(&listing->listed_names, false);
  std::free(listing->path_key);
  delete listing;
}

void release_record(void* item) {
  dir_record* record = static_cast<dir_record*>(item);
  // Listings of impossible marks alone are in no table: the record owns them.
  if (record->contents != nullptr && record->contents->path_key == nullptr) release_listing(record->contents);
  delete record;
}

listed_file* lookup_name(dir_listing* listing, const char* name) {
  make_owed_marks(listing);
  listed_file key;
  key.name = name;
  key.length = std::strlen(name);
  return static_cast<listed_file*>(core::ht_lookup(&listing->listed_names, &key));
}

}  // namespace

void init_dir_tables() {
  if (dir_table.slots != nullptr) {
    core::ht_visit(&dir_table, release_record);
    core::ht_release(&dir_table, false);
    core::ht_visit(&listing_table, release_listing);
    core::ht_release(&listing_table, false);
  }
  open_listing_streams = 0;
  last_record = nullptr;
  reset_implicit_shortcuts();
  core::ht_setup(&dir_table, 199, record_primary, record_step, record_compare);
  core::ht_setup(&listing_table, 199, listing_primary, listing_step, listing_compare);
}

namespace {

// Whether `name` is known not to exist without asking the system: its parent
// was listed to the end since the last change of the file system and holds
// no such entry.  Implicit search asks for "RCS" and "SCCS" beside every
// source directory it looks into.
bool listed_as_missing(const char* name) {
  const char* last = nullptr;
  for (const char* c = name; *c != '\0'; ++c)
    if (platform::is_dir_separator(*c)) last = c;
  if (last == nullptr || last == name || last[1] == '\0') return false;
  const char* leaf = last + 1;
  if (leaf[0] == '.' && (leaf[1] == '\0' || (leaf[1] == '.' && leaf[2] == '\0'))) return false;
  const std::string parent(name, static_cast<size_t>(last - name));
  dir_record key;
  key.name = parent.c_str();
  const dir_record* record = static_cast<dir_record*>(core::ht_lookup(&dir_table, &key));
  if (record == nullptr || record->contents == nullptr) return false;
  dir_listing* listing = record->contents;
  if (listing->listed_names.slots == nullptr || listing_half_read(listing) || listing->path_key == nullptr ||
      listing->checked_at != run::fs_change_count)
    return false;
  const listed_file* found = lookup_name(listing, leaf);
  return found == nullptr || found->impossible;
}

}  // namespace

bool listing_half_read(const dir_listing* listing) {
  return listing->open_stream != nullptr || listing->ahead != nullptr;
}

dir_record* find_dir(const char* name) {
  if (last_record != nullptr && std::strcmp(last_record->name, name) == 0) return last_record;
  dir_record key;
  key.name = name;
  void** slot = core::ht_probe(&dir_table, &key);
  if (!core::ht_slot_empty(slot)) return last_record = static_cast<dir_record*>(*slot);
  // Asking the parent's listing may make the marks owed to it, which can
  // add records: the slot is probed again after it.
  const bool missing = listed_as_missing(name);
  slot = core::ht_probe(&dir_table, &key);
  dir_record* record = new dir_record();
  record->name = core::intern_string(name);
  core::ht_put_at(&dir_table, record, slot);
  record->contents = missing ? nullptr : find_listing(name);
  last_record = record;
  return record;
}

bool listing_has_file(dir_listing* listing, const char* name) {
  if (listing == nullptr || listing->listed_names.slots == nullptr) return false;
  if (name != nullptr) {
    if (*name == '\0') return true;
    if (const listed_file* found = lookup_name(listing, name)) return !found->impossible;
  }
  if (!listing_half_read(listing)) {
    if (!restart_if_changed(listing)) return false;
    return read_rest(listing, name, false, false);
  }
  if (read_rest(listing, name, true, true)) return true;
  // The stream was opened before this question: a file made since then may
  // or may not have come through it.  Look again when the directory changed.
  if (!restart_if_changed(listing)) return false;
  return read_rest(listing, name, false, false);
}

void settle_listing(dir_listing* listing) {
  // A null name reads what is left and looks again after a change.
  if (listing_half_read(listing) ||
      (listing->path_key != nullptr && listing->checked_at != run::fs_change_count))
    listing_has_file(listing, nullptr);
}

bool dir_has_file(const char* dir, const char* name) { return listing_has_file(find_dir(dir)->contents, name); }

bool file_present(const char* path) {
  if (is_member_name(path)) return member_date(path) != -1;
  split_path parts(path);
  return listing_has_file(find_dir(parts.dir())->contents, parts.file);
}

void mark_impossible(const char* path) {
  split_path parts(path);
  dir_record* record = find_dir(parts.dir());
  if (record->contents == nullptr) record->contents = new dir_listing();
  dir_listing* listing = record->contents;
  if (listing->listed_names.slots == nullptr) setup_names(listing);
  make_owed_marks(listing);
  listed_file key;
  key.name = parts.file;
  key.length = std::strlen(parts.file);
  void** slot = core::ht_probe(&listing->listed_names, &key);
  listed_file* entry = core::ht_slot_empty(slot) ? new_listed_file() : static_cast<listed_file*>(*slot);
  entry->name = core::intern_string_len(key.name, key.length);
  entry->length = key.length;
  entry->impossible = true;
  if (core::ht_slot_empty(slot)) core::ht_put_at(&listing->listed_names, entry, slot);
}

void owe_marks(dir_listing* listing, const char* subject, const mark_plan* plan) {
  listing->owed_marks.push_back({subject, plan});
}

bool listing_may_have_ends(const dir_listing* listing, const char* head, size_t head_length, const char* tail,
                           size_t tail_length) {
  const auto byte = [](char c) { return static_cast<unsigned char>(c); };
  if (head_length > 0 && !end_set(listing, end_bit(first_char, byte(head[0]), 0))) return false;
  if (head_length > 1 && !end_set(listing, end_bit(first_pair, byte(head[0]), byte(head[1])))) return false;
  if (tail_length > 0 && !end_set(listing, end_bit(last_char, byte(tail[tail_length - 1]), 0))) return false;
  if (tail_length > 1 &&
      !end_set(listing, end_bit(last_pair, byte(tail[tail_length - 2]), byte(tail[tail_length - 1]))))
    return false;
  return true;
}

void make_owed_marks(dir_listing* listing) {
  if (listing->owed_marks.empty()) return;
  // Taken out first: each mark made here comes back to this listing.
  std::vector<deferred_marks> owed;
  owed.swap(listing->owed_marks);
  for (const deferred_marks& entry : owed) make_planned_marks(entry.plan, entry.subject);
}

bool is_impossible(const char* path) {
  split_path parts(path);
  // Only a directory already asked about can hold a mark: no new record.
  const dir_record* record = known_dir(parts.dir());
  if (record == nullptr || record->contents == nullptr || record->contents->listed_names.slots == nullptr)
    return false;
  const listed_file* found = lookup_name(record->contents, parts.file);
  return found != nullptr && found->impossible;
}

known_presence presence_known(const char* path) {
  split_path parts(path);
  const dir_record* record = known_dir(parts.dir());
  if (record == nullptr) return known_presence::unknown;
  const dir_listing* listing = record->contents;
  if (listing == nullptr || listing->listed_names.slots == nullptr) {
    // No listing: nothing is there, unless the name is really a member.
    return is_member_name(path) ? known_presence::unknown : known_presence::absent;
  }
  if (const listed_file* found = lookup_name(const_cast<dir_listing*>(listing), parts.file)) {
    if (found->impossible) return known_presence::impossible;
    return is_member_name(path) ? known_presence::unknown : known_presence::present;
  }
  if (*parts.file == '\0' || is_member_name(path)) return known_presence::unknown;
  // A complete listing, looked at since the last change: a miss is a miss.
  const bool settled = !listing_half_read(listing) &&
                       (listing->path_key == nullptr || listing->checked_at == run::fs_change_count);
  return settled ? known_presence::absent : known_presence::unknown;
}

}  // namespace graph
