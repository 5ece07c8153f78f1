// The one general-purpose hash table: open addressing with double hashing over
// a power-of-two slot array.  Walks go in slot order, which several -p listings
// print, so the sizing, hashes and probe order are fixed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace core {

using ht_hash_fn = uint32_t (*)(const void* item);
// 0 when key and item have the same key; called with the search key first.
using ht_compare_fn = int (*)(const void* key, const void* item);
using ht_visit_fn = void (*)(void* item);
using ht_visit_with_fn = void (*)(void* item, void* arg);
// qsort-style: `a` and `b` point at two vector entries (each an item pointer).
using ht_sort_fn = int (*)(const void* a, const void* b);

// A key's hashes computed once and reused across several tables that share
// the same hash functions (a scope chain looks one name up in many sets).
struct ht_key_hashes {
  uint32_t primary = 0;
  uint32_t step = 0;  // 0 until first needed; then forced odd
};

struct hash_table {
  void** slots = nullptr;  // size slots: null (never used), deleted_marker, or an item
  // The hashes of the item in each occupied slot (the step once it was
  // needed): a probe compares the primary hash before calling
  // compare_items, and a rebuild hashes no item again.
  ht_key_hashes* slot_hashes = nullptr;   // in the block of `slots`, after it
  bool slots_in_bulk = false;             // the block came from the bulk regions (large pages), not the heap
  ht_hash_fn primary_hash = nullptr;      // the item's start slot
  ht_hash_fn step_hash = nullptr;         // the item's probe step (made odd), computed on the first collision
  ht_compare_fn compare_items = nullptr;  // 0 when the search key and an item have the same key
  uint32_t size = 0;                      // slot count, a power of two; doubles on a rebuild of a full table
  uint32_t fill_limit = 0;                // size - size/16: at this many items a rebuild doubles the size
  uint32_t item_count = 0;                // items stored now
  uint32_t untouched_slots = 0;  // slots still null; too few of them (deleted markers pile up) starts a rebuild
  uint32_t collision_count = 0;  // probe steps past a slot holding another key (-p statistics)
  uint32_t lookup_count = 0;     // probes, re-insertions of a rebuild included (-p statistics)
  uint32_t rebuild_count = 0;    // rebuilds done (-p statistics)
};

// The marker a removed item leaves in its slot; never equal to an item.
extern void* const deleted_marker;

// True when a slot returned by ht_probe holds no item (null or deleted).
inline bool ht_slot_empty(void* const* slot) { return *slot == nullptr || *slot == deleted_marker; }

// Sizes the table to the smallest power of two above `requested`.
void ht_setup(hash_table* table, uint32_t requested, ht_hash_fn primary, ht_hash_fn step,
              ht_compare_fn compare);
// The slot where `key` is, or where it would be inserted.
void** ht_probe(hash_table* table, const void* key);
// The item with the key of `key`, or null.
void* ht_lookup(hash_table* table, const void* key);

// ht_probe with the primary hash given; the step hash is computed at most
// once per `hashes` and kept there.
void** ht_probe_hashed(hash_table* table, const void* key, ht_key_hashes* hashes);
// Stores `item`; returns the item of the same key it replaced, or null.
void* ht_put(hash_table* table, void* item);
// Stores `item` in `slot` (from ht_probe); returns the slot now holding it.
void** ht_put_at(hash_table* table, void* item, void** slot);
// ht_put_at for a caller that probed with ht_probe_hashed: `hashes` are the
// item's, as that probe left them.
void** ht_put_at_hashed(hash_table* table, void* item, void** slot, const ht_key_hashes* hashes);
// Removes the item with the key of `key`; returns it, or null when absent.
void* ht_take(hash_table* table, const void* key);
// Removes the item in `slot`; returns it, or null when the slot held none.
void* ht_take_at(hash_table* table, void** slot);
// ht_put of `count` records starting at `first`, `stride` bytes apart.
void ht_put_array(hash_table* table, void* first, size_t count, size_t stride);
// Calls `fn` for every item in slot order; `fn` may remove but not insert.
void ht_visit(hash_table* table, ht_visit_fn fn);
void ht_visit_with(hash_table* table, ht_visit_with_fn fn, void* arg);
// Null-terminated vector of the items in slot order (sorted by `compare` when
// given).  With `vector` null a new one of item_count + 1 entries is allocated
// with alloc_or_die and owned by the caller.
void** ht_to_vector(hash_table* table, void** vector, ht_sort_fn compare);
// Frees every item (allocated by the core allocators) and empties the table.
void ht_release_items(hash_table* table);
// Frees the slot array (and the items when `release_items`); set up again before reuse.
void ht_release(hash_table* table, bool release_items);
// Clears deleted markers, doubling the size when the table is full enough.
void ht_rebuild(hash_table* table);
// "Load=..., Rehash=..., Collisions=..." without a trailing newline.
void ht_stats_line(const hash_table* table, FILE* stream);

// The string hash pair every table uses, over NUL-terminated text.
uint32_t string_hash_primary(const char* key);
uint32_t string_hash_step(const char* key);
// Length-bounded forms: the first n bytes (a NUL within them ends the key).
uint32_t string_hash_primary_n(const char* key, size_t n);
uint32_t string_hash_step_n(const char* key, size_t n);

}  // namespace core
