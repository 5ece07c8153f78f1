// Open addressing with double hashing.  The probe sequence, the sizing and the
// rebuild points decide the slot order that -p listings print, so they follow
// one fixed recipe; see ht_probe, needs_rebuild and ht_rebuild.
#include "core/hash_table.h"

#include <cstdlib>

#include "core/alloc.h"
#include "platform/bulk_memory.h"

namespace core {

namespace {

// Its address is the deleted marker; no caller record can live there.
char deleted_marker_object;

// Smallest power of two strictly greater than n (0 gives 1, 16 gives 32).
uint32_t size_above(uint32_t n) {
  n |= n >> 1;
  n |= n >> 2;
  n |= n >> 4;
  n |= n >> 8;
  n |= n >> 16;
  return n + 1;
}

// A table below 16 slots has no spare-slot threshold (size - fill_limit is
// 0), so it also rebuilds once its last null slot is used: a probe for a new
// key always needs a null slot to stop at.
bool needs_rebuild(const hash_table* table) {
  return table->untouched_slots < table->size - table->fill_limit || table->untouched_slots == 0;
}

// The slot array and the hash array of a table of `size` slots share one
// zero-filled block.  Big tables take it from the bulk regions (large pages:
// a 262,144-slot table costs a few page faults instead of a thousand).
constexpr size_t bulk_threshold = size_t{1} << 20;

size_t slot_block_bytes(uint32_t size) { return (sizeof(void*) + sizeof(ht_key_hashes)) * size_t{size}; }

void allocate_slots(hash_table* table) {
  size_t bytes = slot_block_bytes(table->size);
  void* block = bytes >= bulk_threshold ? platform::allocate_bulk(bytes) : nullptr;
  table->slots_in_bulk = block != nullptr;
  if (block == nullptr) block = zalloc_or_die(bytes);
  table->slots = static_cast<void**>(block);
  table->slot_hashes = reinterpret_cast<ht_key_hashes*>(table->slots + table->size);
}

void release_slots(void** slots, uint32_t size, bool in_bulk) {
  if (in_bulk) {
    platform::release_bulk(slots, slot_block_bytes(size));
  } else {
    std::free(slots);
  }
}

// Stores `item` (of hashes `hashes`) in `slot` and updates the counts;
// returns the item replaced.
void* store_in_slot(hash_table* table, void* item, void** slot, const ht_key_hashes& hashes) {
  table->slot_hashes[slot - table->slots] = hashes;
  void* old = *slot;
  if (old == nullptr) {
    ++table->item_count;
    --table->untouched_slots;
  } else if (old == deleted_marker) {
    ++table->item_count;
    old = nullptr;
  }
  *slot = item;
  return old;
}

// Re-inserts `item` during a rebuild.  The new array holds only distinct
// items, so this is the probe path without comparisons; it counts the look-up
// and the collisions as a probe would, since -p prints those counts.
void place_in_new_slots(hash_table* table, void* item, ht_key_hashes hashes) {
  uint32_t mask = table->size - 1;
  uint32_t index = hashes.primary & mask;
  ++table->lookup_count;
  while (table->slots[index] != nullptr) {
    ++table->collision_count;
    if (hashes.step == 0) hashes.step = table->step_hash(item) | 1;
    index = (index + hashes.step) & mask;
  }
  table->slots[index] = item;
  table->slot_hashes[index] = hashes;
}

}  // namespace

void* const deleted_marker = &deleted_marker_object;

void ht_setup(hash_table* table, uint32_t requested, ht_hash_fn primary, ht_hash_fn step,
              ht_compare_fn compare) {
  table->size = size_above(requested);
  allocate_slots(table);
  table->primary_hash = primary;
  table->step_hash = step;
  table->compare_items = compare;
  table->fill_limit = table->size - table->size / 16;
  table->item_count = 0;
  table->untouched_slots = table->size;
  table->collision_count = 0;
  table->lookup_count = 0;
  table->rebuild_count = 0;
}

void** ht_probe(hash_table* table, const void* key) {
  ht_key_hashes hashes;
  hashes.primary = table->primary_hash(key);
  return ht_probe_hashed(table, key, &hashes);
}

void** ht_probe_hashed(hash_table* table, const void* key, ht_key_hashes* hashes) {
  uint32_t mask = table->size - 1;
  uint32_t primary = hashes->primary;
  uint32_t index = primary & mask;
  void** first_deleted = nullptr;
  ++table->lookup_count;
  for (;;) {
    void** slot = &table->slots[index];
    void* item = *slot;
    if (item == nullptr) return first_deleted ? first_deleted : slot;
    if (item == deleted_marker) {
      if (!first_deleted) first_deleted = slot;
    } else if (item == key ||
               (table->slot_hashes[index].primary == primary && table->compare_items(key, item) == 0)) {
      return slot;
    } else {
      ++table->collision_count;
    }
    // Computed on the first move only; odd, so every slot is reached.
    if (hashes->step == 0) hashes->step = table->step_hash(key) | 1;
    index = (index + hashes->step) & mask;
  }
}

void* ht_lookup(hash_table* table, const void* key) {
  void** slot = ht_probe(table, key);
  return ht_slot_empty(slot) ? nullptr : *slot;
}

void* ht_put(hash_table* table, void* item) {
  ht_key_hashes hashes;
  hashes.primary = table->primary_hash(item);
  void** slot = ht_probe_hashed(table, item, &hashes);
  void* old = store_in_slot(table, item, slot, hashes);
  if (needs_rebuild(table)) ht_rebuild(table);
  return old;
}

void** ht_put_at(hash_table* table, void* item, void** slot) {
  ht_key_hashes hashes;
  hashes.primary = table->primary_hash(item);
  return ht_put_at_hashed(table, item, slot, &hashes);
}

void** ht_put_at_hashed(hash_table* table, void* item, void** slot, const ht_key_hashes* hashes) {
  store_in_slot(table, item, slot, *hashes);
  if (!needs_rebuild(table)) return slot;
  ht_rebuild(table);
  ht_key_hashes again = *hashes;
  return ht_probe_hashed(table, item, &again);
}

void* ht_take(hash_table* table, const void* key) { return ht_take_at(table, ht_probe(table, key)); }

void* ht_take_at(hash_table* table, void** slot) {
  if (ht_slot_empty(slot)) return nullptr;
  void* item = *slot;
  *slot = deleted_marker;
  --table->item_count;
  return item;
}

void ht_put_array(hash_table* table, void* first, size_t count, size_t stride) {
  char* record = static_cast<char*>(first);
  for (size_t i = 0; i < count; ++i, record += stride) ht_put(table, record);
}

void ht_visit(hash_table* table, ht_visit_fn fn) {
  // Walk the array as it was at the start: fn may remove (leaving markers in
  // this same array) but a rebuild would free it, hence no insertions.
  void** slots = table->slots;
  uint32_t size = table->size;
  for (uint32_t i = 0; i < size; ++i) {
    if (slots[i] != nullptr && slots[i] != deleted_marker) fn(slots[i]);
  }
}

void ht_visit_with(hash_table* table, ht_visit_with_fn fn, void* arg) {
  void** slots = table->slots;
  uint32_t size = table->size;
  for (uint32_t i = 0; i < size; ++i) {
    if (slots[i] != nullptr && slots[i] != deleted_marker) fn(slots[i], arg);
  }
}

void** ht_to_vector(hash_table* table, void** vector, ht_sort_fn compare) {
  if (!vector) vector = static_cast<void**>(alloc_or_die(sizeof(void*) * (table->item_count + size_t{1})));
  size_t count = 0;
  for (uint32_t i = 0; i < table->size; ++i) {
    void* item = table->slots[i];
    if (item != nullptr && item != deleted_marker) vector[count++] = item;
  }
  vector[count] = nullptr;
  if (compare && count > 1) std::qsort(vector, count, sizeof(void*), compare);
  return vector;
}

void ht_release_items(hash_table* table) {
  for (uint32_t i = 0; i < table->size; ++i) {
    void* item = table->slots[i];
    if (item != nullptr && item != deleted_marker) std::free(item);
    table->slots[i] = nullptr;
  }
  table->item_count = 0;
  table->untouched_slots = table->size;
}

void ht_release(hash_table* table, bool release_items) {
  if (release_items) {
    ht_release_items(table);
  } else {
    table->item_count = 0;
    table->untouched_slots = table->size;
  }
  release_slots(table->slots, table->size, table->slots_in_bulk);
  table->slots = nullptr;
  table->slot_hashes = nullptr;
  table->fill_limit = 0;
}

void ht_rebuild(hash_table* table) {
  void** old_slots = table->slots;
  uint32_t old_size = table->size;
  if (table->item_count >= table->fill_limit) {
    table->size *= 2;
    table->fill_limit = table->size - table->size / 16;
  }
  ++table->rebuild_count;
  ht_key_hashes* old_hashes = table->slot_hashes;
  bool old_in_bulk = table->slots_in_bulk;
  allocate_slots(table);
  for (uint32_t i = 0; i < old_size; ++i) {
    void* item = old_slots[i];
    if (item != nullptr && item != deleted_marker) place_in_new_slots(table, item, old_hashes[i]);
  }
  table->untouched_slots = table->size - table->item_count;
  release_slots(old_slots, old_size, old_in_bulk);
}

void ht_stats_line(const hash_table* table, FILE* stream) {
  // Counters are printed unsigned: the same digits as a signed long for every
  // count a run can reach, and never negative where long is 32 bits.
  std::fprintf(stream, "Load=%u/%u=%.0f%%, ", table->item_count, table->size,
               100.0 * table->item_count / table->size);
  std::fprintf(stream, "Rehash=%u, ", table->rebuild_count);
  double collisions = table->lookup_count ? 100.0 * table->collision_count / table->lookup_count : 0.0;
  std::fprintf(stream, "Collisions=%u/%u=%.0f%%", table->collision_count, table->lookup_count, collisions);
}

namespace {

// Σ b[i] << (b[i+1] & mask) up to the NUL, two bytes a round: every name
// interned or looked up is hashed, and the loop's own steps cost as much as
// the sum.
template <uint32_t mask>
uint32_t shifted_sum(const char* key) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(key);
  uint32_t h = 0;
  uint32_t c = p[0];
  while (c != 0) {
    const uint32_t next = p[1];
    h += c << (next & mask);
    if (next == 0) break;
    const uint32_t after = p[2];
    h += next << (after & mask);
    c = after;
    p += 2;
  }
  return h;
}

}  // namespace

// Each byte is shifted by the low bits of the byte after it; the last byte
// is followed by the NUL and so is added unshifted.
uint32_t string_hash_primary(const char* key) { return shifted_sum<15>(key); }

uint32_t string_hash_step(const char* key) { return shifted_sum<7>(key); }

uint32_t string_hash_primary_n(const char* key, size_t n) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(key);
  uint32_t h = 0;
  for (size_t i = 0; i < n && p[i] != 0; ++i) {
    uint32_t next = i + 1 < n ? p[i + 1] : 0;
    h += uint32_t{p[i]} << (next & 15);
  }
  return h;
}

uint32_t string_hash_step_n(const char* key, size_t n) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(key);
  uint32_t h = 0;
  for (size_t i = 0; i < n && p[i] != 0; ++i) {
    uint32_t next = i + 1 < n ? p[i + 1] : 0;
    h += uint32_t{p[i]} << (next & 7);
  }
  return h;
}

}  // namespace core
