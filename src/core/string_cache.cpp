// Interned strings packed into blocks that are never freed or moved, so the
// addresses handed out stay valid and unique for the whole run.
#include "core/string_cache.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <functional>
#include <new>
#include <vector>

#include "core/alloc.h"
#include "core/arena.h"
#include "core/hash_table.h"

namespace core {

namespace {

// Data bytes of a block: 8174 at first; a string that needs more raises the
// size in steps of 8192 for every block made after it.
constexpr size_t initial_block_size = 8174;
constexpr size_t block_growth = 8192;

// Block counts are size_t rather than 16 bits so that a string longer than
// 64 KiB gets a block that really holds it.
struct cache_block {
  cache_block* next = nullptr;
  size_t used = 0;
  size_t free_bytes = 0;
  size_t string_count = 0;
};

char* block_data(cache_block* block) { return reinterpret_cast<char*>(block + 1); }

struct string_cache {
  size_t block_size = initial_block_size;
  cache_block* open_blocks = nullptr;
  cache_block* full_blocks = nullptr;
  // Blocks of caches dropped by reset_string_cache_for_tests: kept allocated
  // so that addresses other tests still hold do not dangle.
  cache_block* dropped_blocks = nullptr;
  uint32_t string_total = 0;
  uint32_t byte_total = 0;
  uint32_t lookup_total = 0;
  hash_table string_table;
  // Every live block, by address: is_interned is asked once for each freed
  // name-list element, so it must not walk the block lists.
  std::vector<cache_block*> by_address;
  // NUL-terminated copy of a length-bounded key; grows, never shrinks, so a
  // lookup that hits allocates nothing.
  char* scratch = nullptr;
  size_t scratch_size = 0;
};

string_cache cache;

// The hashes of the strings interned last, by address: a name list is
// interned and then entered into the file table, which hashes the same text
// with the same functions.
struct recent_intern {
  const char* text = nullptr;
  ht_key_hashes hashes;
};
constexpr size_t recent_count = 256;
recent_intern recent[recent_count];

recent_intern& recent_slot(const char* text) {
  return recent[(reinterpret_cast<uintptr_t>(text) >> 3) & (recent_count - 1)];
}

const char* remember(const char* text, const ht_key_hashes& hashes) {
  recent_intern& slot = recent_slot(text);
  slot.text = text;
  slot.hashes = hashes;
  return text;
}

uint32_t hash_primary(const void* item) { return string_hash_primary(static_cast<const char*>(item)); }
uint32_t hash_step(const void* item) { return string_hash_step(static_cast<const char*>(item)); }
int compare_strings(const void* key, const void* item) {
  return std::strcmp(static_cast<const char*>(key), static_cast<const char*>(item));
}

cache_block* new_block() {
  // The header and the data area share one allocation; data follows the header.
  cache_block* block = new (arena_alloc(sizeof(cache_block) + cache.block_size)) cache_block;
  block->next = cache.open_blocks;
  block->free_bytes = cache.block_size;
  cache.open_blocks = block;
  cache.by_address.insert(
      std::upper_bound(cache.by_address.begin(), cache.by_address.end(), block, std::less<>()), block);
  return block;
}

// First open block with more than `need` bytes free, or a new block.
cache_block* block_for(size_t need) {
  if (need > cache.block_size) {
    size_t k = (need - initial_block_size + block_growth - 1) / block_growth;
    cache.block_size = block_growth * k + initial_block_size;
    return new_block();
  }
  for (cache_block* block = cache.open_blocks; block; block = block->next) {
    if (block->free_bytes > need) return block;
  }
  return new_block();
}

void retire(cache_block* block) {
  cache_block** link = &cache.open_blocks;
  while (*link != block) link = &(*link)->next;
  *link = block->next;
  block->next = cache.full_blocks;
  cache.full_blocks = block;
}

const char* store_string(const char* text, size_t length) {
  size_t need = length + 1;
  cache_block* block = block_for(need);
  char* copy = block_data(block) + block->used;
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  ++cache.string_total;
  cache.byte_total += static_cast<uint32_t>(need);
  block->used += need;
  block->free_bytes -= need;
  ++block->string_count;
  // A block that cannot take an average string leaves the open list, so the
  // search for room stays short.
  if (block->free_bytes < cache.byte_total / cache.string_total + 1) retire(block);
  return copy;
}

const char* intern_measured(const char* text, size_t length) {
  ht_key_hashes hashes;
  hashes.primary = string_hash_primary(text);
  void** slot = ht_probe_hashed(&cache.string_table, text, &hashes);
  ++cache.lookup_total;
  if (!ht_slot_empty(slot)) return remember(static_cast<const char*>(*slot), hashes);
  const char* copy = store_string(text, length);
  ht_put_at_hashed(&cache.string_table, const_cast<char*>(copy), slot, &hashes);
  return remember(copy, hashes);
}

void append_blocks(cache_block** to, cache_block* list) {
  while (list) {
    cache_block* next = list->next;
    list->next = *to;
    *to = list;
    list = next;
  }
}

}  // namespace

void init_string_cache() {
  if (cache.string_table.slots) return;
  ht_setup(&cache.string_table, 8000, hash_primary, hash_step, compare_strings);
}

const char* intern_string(const char* text) { return intern_measured(text, std::strlen(text)); }

const char* intern_string_len(const char* text, size_t n) {
  if (text[n] == '\0') return intern_measured(text, n);
  if (n + 1 > cache.scratch_size) {
    cache.scratch_size = n + 1;
    cache.scratch = static_cast<char*>(realloc_or_die(cache.scratch, cache.scratch_size));
  }
  std::memcpy(cache.scratch, text, n);
  cache.scratch[n] = '\0';
  return intern_measured(cache.scratch, n);
}

bool recent_intern_hashes(const char* text, ht_key_hashes* hashes) {
  const recent_intern& slot = recent_slot(text);
  if (slot.text != text) return false;
  *hashes = slot.hashes;
  return true;
}

bool is_interned(const void* address) {
  const char* p = static_cast<const char*>(address);
  // The last block starting at or before the address is the only candidate.
  auto after = std::upper_bound(
      cache.by_address.begin(), cache.by_address.end(), p,
      [](const char* q, const cache_block* block) { return std::less<const void*>()(q, block); });
  if (after == cache.by_address.begin()) return false;
  cache_block* block = *(after - 1);
  const char* data = block_data(block);
  return p >= data && p < data + block->used;
}

void print_string_cache_stats(const char* prefix) { print_string_cache_stats_to(stdout, prefix); }

void print_string_cache_stats_to(FILE* stream, const char* prefix) {
  const cache_block* current = cache.open_blocks;
  if (!current) {
    std::fprintf(stream, "\n%s No strcache buffers\n", prefix);
    return;
  }
  size_t others = 0, full = 0, free_sum = 0, free_max = 0, free_min = cache.block_size;
  for (int list = 0; list < 2; ++list) {
    const cache_block* block = list == 0 ? current->next : cache.full_blocks;
    for (; block; block = block->next) {
      ++others;
      if (list == 1) ++full;
      free_sum += block->free_bytes;
      if (block->free_bytes > free_max) free_max = block->free_bytes;
      if (block->free_bytes < free_min) free_min = block->free_bytes;
    }
  }
  // The block fields are wider than 16 bits, so they print with %zu: the same
  // digits for every value a 16-bit field could hold.
  std::fprintf(stream,
               "\n%s strcache buffers: %zu (%zu) / strings = %" PRIu32 " / storage = %" PRIu32
               " B / avg = %" PRIu32 " B\n",
               prefix, others + 1, full, cache.string_total, cache.byte_total,
               cache.byte_total / cache.string_total);
  std::fprintf(stream, "%s current buf: size = %zu B / used = %zu B / count = %zu / avg = %zu B\n", prefix,
               cache.block_size, current->used, current->string_count, current->used / current->string_count);
  if (others != 0) {
    size_t other_total = cache.byte_total - current->used;
    size_t other_count = cache.string_total - current->string_count;
    std::fprintf(stream, "%s other used: total = %zu B / count = %zu / avg = %zu B\n", prefix, other_total,
                 other_count, other_total / other_count);
    std::fprintf(stream, "%s other free: total = %zu B / max = %zu B / min = %zu B / avg = %zu B\n", prefix,
                 free_sum, free_max, free_min, free_sum / others);
  }
  double hit_rate = 100.0 * (cache.lookup_total - cache.string_total) / cache.lookup_total;
  std::fprintf(stream, "\n%s strcache performance: lookups = %" PRIu32 " / hit rate = %lu%%\n", prefix,
               cache.lookup_total, static_cast<unsigned long>(hit_rate));
  std::fputs("# hash-table stats:\n# ", stream);
  ht_stats_line(&cache.string_table, stream);
}

void reset_string_cache_for_tests() {
  append_blocks(&cache.dropped_blocks, cache.open_blocks);
  append_blocks(&cache.dropped_blocks, cache.full_blocks);
  cache.open_blocks = nullptr;
  cache.full_blocks = nullptr;
  cache.by_address.clear();
  for (recent_intern& slot : recent) slot = recent_intern();
  cache.block_size = initial_block_size;
  cache.string_total = 0;
  cache.byte_total = 0;
  cache.lookup_total = 0;
  if (cache.string_table.slots) ht_release(&cache.string_table, false);
  ht_setup(&cache.string_table, 8000, hash_primary, hash_step, compare_strings);
}

void release_string_cache_for_tests() {
  reset_string_cache_for_tests();
  // The blocks lie in the arena, which the caller releases next.
  cache.dropped_blocks = nullptr;
  std::free(cache.scratch);
  cache.scratch = nullptr;
  cache.scratch_size = 0;
}

}  // namespace core
