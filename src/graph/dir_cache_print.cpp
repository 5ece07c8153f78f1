// The directories section of the data-base print (-p).
#include <cstdio>

#include "graph/dir_cache.h"

namespace graph {

namespace {

// Carried through the table visit by print_record's `arg`; a directory that could not be stat'd or
// opened adds nothing to it.
struct totals {
  unsigned files = 0;
  unsigned impossible = 0;
};

// Zero is printed as the word `none`, so the caller picks the capital: 0 files and 2 marks give
// "No files, 2 impossibilities".
void print_count(unsigned count, const char* none) {
  if (count == 0)
    std::fputs(none, stdout);
  else
    std::printf("%u", count);
}

void print_record(void* item, void* arg) {
  const dir_record* record = static_cast<const dir_record*>(item);
  totals* sum = static_cast<totals*>(arg);
  const dir_listing* listing = record->contents;
  if (listing == nullptr) {
    std::printf("# %s: could not be stat'd.\n", record->name);
    return;
  }
  // The print keeps whole seconds; the cache itself compares finer times.
  const char* key = listing->path_key != nullptr ? listing->path_key : "";
  const int mtime = static_cast<int>(listing->mtime_seconds);
  // Must come before the loop below, which indexes `slots`.
  if (listing->listed_names.slots == nullptr) {
    std::printf("# %s (key %s, mtime %d): could not be opened.\n", record->name, key, mtime);
    return;
  }
  unsigned files = 0;
  unsigned impossible = 0;
  // Files and impossible marks share one table, so its entries have to be told apart one by one.
  for (uint32_t i = 0; i < listing->listed_names.size; ++i) {
    void* const* slot = &listing->listed_names.slots[i];
    if (core::ht_slot_empty(slot)) continue;
    if (static_cast<const listed_file*>(*slot)->impossible)
      ++impossible;
    else
      ++files;
  }
  // Sums go by record, not by listing: if "foo" and "foo/" share a listing of 3 files, they add 6.
  sum->files += files;
  sum->impossible += impossible;
  std::printf("# %s (key %s, mtime %d): ", record->name, key, mtime);
  print_count(files, "No");
  std::fputs(" files, ", stdout);
  print_count(impossible, "no");
  std::fputs(" impossibilities", stdout);
  std::puts(listing_half_read(listing) ? " so far." : ".");
}

// A record without contents has no listing that could be owed marks.
void settle_record(void* item) {
  dir_record* record = static_cast<dir_record*>(item);
  if (record->contents != nullptr) make_owed_marks(record->contents);
}

}  // namespace

void print_dir_table() {
  std::puts("\n# Directories\n");
  // Marks owed are counted as made; making them adds no directory record.
  core::ht_visit(&dir_table, settle_record);
  totals sum;
  core::ht_visit_with(&dir_table, print_record, &sum);
  std::fputs("\n# ", stdout);
  print_count(sum.files, "No");
  std::fputs(" files, ", stdout);
  print_count(sum.impossible, "no");
  // The item count takes in every record, including directories reported above as failed.
  std::printf(" impossibilities in %lu directories.\n", static_cast<unsigned long>(dir_table.item_count));
}

}  // namespace graph
