// Hash table: sizing, the probe path with deleted slots, rebuild points and
// the statistics line.
#include "core/hash_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace core {
namespace {

// An item whose two hashes are chosen by the test, so probe paths are known.
struct entry {
  const char* key;
  // Start of the probe: reduced to the table size it gives the home slot, so 3 means slot 3 of 16.
  uint32_t first = 0;
  // Distance between probed slots. The table sets the lowest bit (4 becomes 5), and an odd step
  // visits every slot of a power-of-two table before it repeats one.
  uint32_t step = 0;
};

uint32_t entry_first(const void* item) { return static_cast<const entry*>(item)->first; }
uint32_t entry_step(const void* item) { return static_cast<const entry*>(item)->step; }
// Compares the texts and not the addresses, so a separate entry with an equal key finds the stored
// one.
int entry_compare(const void* key, const void* item) {
  return std::strcmp(static_cast<const entry*>(key)->key, static_cast<const entry*>(item)->key);
}

// Each entry hashes to its own index: the probe never collides.
struct spread_table {
  hash_table table;
  // Owns the key texts. It gets its full length before any c_str() is taken, since growing it
  // later could leave the keys in `entries` dangling.
  std::vector<std::string> names;
  std::vector<entry> entries;
  // Only fills the entries and puts none of them, so a test can still change a hash before the
  // item goes in.
  spread_table(uint32_t requested, size_t count) : names(count), entries(count) {
    ht_setup(&table, requested, entry_first, entry_step, entry_compare);
    for (size_t i = 0; i < count; ++i) {
      names[i] = "k" + std::to_string(i);
      entries[i] = {names[i].c_str(), static_cast<uint32_t>(i), 1};
    }
  }
  // The table stores addresses of elements of `entries`. The vector is destroyed after this body,
  // so those addresses are still valid during the release.
  ~spread_table() { ht_release(&table, false); }
};

std::string read_back(FILE* stream) {
  std::string text;
  std::rewind(stream);
  // `c` is an int so that a byte of 0xFF stays distinct from EOF.
  for (int c; (c = std::fgetc(stream)) != EOF;) text += static_cast<char>(c);
  return text;
}

TEST(HashTable, SizeIsThePowerOfTwoAboveTheRequest) {
  struct Case {
    uint32_t requested, size, fill_limit;
  };
  // The size is strictly above the request, so 16 gives 32. The limit is the size less a
  // sixteenth, rounded down: 8192 - 512 = 7680, while a size of 1 loses nothing and keeps 1.
  const Case cases[] = {{8000, 8192, 7680}, {16, 32, 30},      {0, 1, 1},       {523, 1024, 960},
                        {1024, 2048, 1920}, {1000, 1024, 960}, {199, 256, 240}, {107, 128, 120},
                        {72, 128, 120},     {23, 32, 30},      {13, 16, 15},    {500, 512, 480}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.requested);
    hash_table table;
    ht_setup(&table, c.requested, entry_first, entry_step, entry_compare);
    EXPECT_EQ(c.size, table.size);
    EXPECT_EQ(c.fill_limit, table.fill_limit);
    EXPECT_EQ(c.size, table.untouched_slots);
    ht_release(&table, false);
  }
}

TEST(HashTable, KeyBehindADeletedSlotIsFoundAndTheSlotReused) {
  hash_table table;
  ht_setup(&table, 13, entry_first, entry_step, entry_compare);
  entry a{"a", 3, 4}, b{"b", 3, 4};  // b collides with a; step 4|1 takes it to slot 8
  ht_put(&table, &a);
  ht_put(&table, &b);
  EXPECT_EQ(&a, table.slots[3]);
  EXPECT_EQ(&b, table.slots[8]);
  EXPECT_EQ(1u, table.collision_count);

  entry key_a{"a", 3, 4}, key_b{"b", 3, 4};
  EXPECT_EQ(&a, ht_take(&table, &key_a));
  EXPECT_EQ(deleted_marker, table.slots[3]);
  // The search for b starts at slot 3 and has to pass the marker there to reach slot 8. An emptied
  // slot would end it too early.
  EXPECT_EQ(&b, ht_lookup(&table, &key_b));
  EXPECT_EQ(nullptr, ht_lookup(&table, &key_a));

  // With the key absent, the probe offers the deleted slot it passed and not the untouched one at
  // which the search ended.
  EXPECT_EQ(&table.slots[3], ht_probe(&table, &key_a));
  EXPECT_EQ(nullptr, ht_put(&table, &a));
  EXPECT_EQ(&a, table.slots[3]);
  EXPECT_EQ(2u, table.item_count);
  // 16 slots less 3 and 8. Filling the deleted slot again uses up no further untouched slot.
  EXPECT_EQ(14u, table.untouched_slots);
  ht_release(&table, false);
}

TEST(HashTable, PutOfAPresentKeyReplacesTheItem) {
  hash_table table;
  ht_setup(&table, 13, entry_first, entry_step, entry_compare);
  entry old_item{"a", 5, 1}, new_item{"a", 5, 1};
  ht_put(&table, &old_item);
  EXPECT_EQ(&old_item, ht_put(&table, &new_item));
  EXPECT_EQ(1u, table.item_count);
  EXPECT_EQ(15u, table.untouched_slots);
  EXPECT_EQ(&new_item, table.slots[5]);
  ht_release(&table, false);
}

TEST(HashTable, TakeOfAnAbsentKeyChangesNothing) {
  spread_table t(13, 3);
  ht_put_array(&t.table, t.entries.data(), 2, sizeof(entry));
  EXPECT_EQ(nullptr, ht_take(&t.table, &t.entries[2]));
  // Slot 9 was never filled, since the two items sit in slots 0 and 1.
  EXPECT_EQ(nullptr, ht_take_at(&t.table, &t.table.slots[9]));
  EXPECT_EQ(2u, t.table.item_count);
  EXPECT_EQ(14u, t.table.untouched_slots);
}

TEST(HashTable, SixteenthItemOfSixteenSlotsRebuildsToThirtyTwo) {
  spread_table t(13, 16);
  ht_put_array(&t.table, t.entries.data(), 15, sizeof(entry));
  EXPECT_EQ(16u, t.table.size);
  EXPECT_EQ(1u, t.table.untouched_slots);
  EXPECT_EQ(0u, t.table.rebuild_count);

  // This address points into the 16-slot array. The put below replaces that array, so only the
  // address it returns may be used afterwards.
  void** slot = ht_probe(&t.table, &t.entries[15]);
  void** now = ht_put_at(&t.table, &t.entries[15], slot);
  EXPECT_EQ(32u, t.table.size);
  EXPECT_EQ(1u, t.table.rebuild_count);
  EXPECT_EQ(16u, t.table.item_count);
  // The rebuild counts afresh: 32 slots less 16 items.
  EXPECT_EQ(16u, t.table.untouched_slots);
  EXPECT_EQ(&t.entries[15], *now);
  for (entry& e : t.entries) EXPECT_EQ(&e, ht_lookup(&t.table, &e));
}

TEST(HashTable, ChurnRebuildsAtTheSameSize) {
  spread_table t(13, 200);
  for (size_t i = 0; i < t.entries.size(); ++i) {
    // Must be set before the put, because the item is found again by this hash. As 7 is odd, the
    // home slots run through all 16: 0, 7, 14, 5 and so on.
    t.entries[i].first = static_cast<uint32_t>(i * 7);
    ht_put(&t.table, &t.entries[i]);
    // At most five items are live at once, so it is the deleted slots that use up the table, and a
    // rebuild can clear them without growing.
    if (i >= 4) {
      EXPECT_EQ(&t.entries[i - 4], ht_take(&t.table, &t.entries[i - 4]));
    }
  }
  EXPECT_EQ(16u, t.table.size);
  EXPECT_EQ(4u, t.table.item_count);
  EXPECT_GT(t.table.rebuild_count, 0u);
  for (size_t i = 196; i < 200; ++i) EXPECT_EQ(&t.entries[i], ht_lookup(&t.table, &t.entries[i]));
}

TEST(HashTable, FullSmallTableGrowsInsteadOfProbingForever) {
  for (uint32_t requested : {0u, 1u, 3u}) {
    SCOPED_TRACE(requested);
    spread_table t(requested, 9);
    for (entry& e : t.entries) e.first = 0;  // every key starts at slot 0
    ht_put_array(&t.table, t.entries.data(), t.entries.size(), sizeof(entry));
    EXPECT_EQ(9u, t.table.item_count);
    // A search for an absent key ends at an untouched slot, so one must remain. Below 16 slots the
    // fill limit equals the size and would not ensure that by itself.
    EXPECT_GT(t.table.untouched_slots, 0u);
    for (entry& e : t.entries) EXPECT_EQ(&e, ht_lookup(&t.table, &e));
  }
}

TEST(HashTable, VectorFollowsSlotOrderOrTheComparison) {
  spread_table t(13, 3);
  const uint32_t firsts[] = {9, 1, 5};
  for (size_t i = 0; i < 3; ++i) t.entries[i].first = firsts[i];
  ht_put_array(&t.table, t.entries.data(), 3, sizeof(entry));

  void** vector = ht_to_vector(&t.table, nullptr, nullptr);
  EXPECT_EQ(&t.entries[1], vector[0]);
  EXPECT_EQ(&t.entries[2], vector[1]);
  EXPECT_EQ(&t.entries[0], vector[2]);
  EXPECT_EQ(nullptr, vector[3]);

  // The comparison receives addresses of vector elements, as with qsort, hence the extra
  // dereference. Swapping b and a makes the order descending.
  auto by_key_descending = [](const void* a, const void* b) {
    return std::strcmp((*static_cast<entry* const*>(b))->key, (*static_cast<entry* const*>(a))->key);
  };
  // Passing the earlier vector reuses its memory, so a single free is enough.
  ht_to_vector(&t.table, vector, by_key_descending);
  EXPECT_STREQ("k2", static_cast<entry*>(vector[0])->key);
  EXPECT_STREQ("k0", static_cast<entry*>(vector[2])->key);
  std::free(vector);
}

TEST(HashTable, VectorOfAnEmptyTableHoldsOnlyTheTerminator) {
  spread_table t(13, 0);
  void** vector = ht_to_vector(&t.table, nullptr, nullptr);
  EXPECT_EQ(nullptr, vector[0]);
  std::free(vector);
}

TEST(HashTable, VisitMayRemoveTheVisitedItems) {
  spread_table t(13, 5);
  ht_put_array(&t.table, t.entries.data(), 5, sizeof(entry));
  // The table itself is passed as the argument, and each visited item serves as its own key for
  // the removal.
  ht_visit_with(
      &t.table, [](void* item, void* arg) { ht_take(static_cast<hash_table*>(arg), item); }, &t.table);
  EXPECT_EQ(0u, t.table.item_count);
}

TEST(HashTable, StatsLine) {
  struct Case {
    uint32_t items;
    const char* want;
  };
  // Percentages are rounded: 3/16 is 18.75% and prints as 19%. With no lookups yet, 0/0 prints as
  // 0%.
  const Case cases[] = {{0, "Load=0/16=0%, Rehash=0, Collisions=0/0=0%"},
                        {3, "Load=3/16=19%, Rehash=0, Collisions=0/3=0%"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    spread_table t(13, c.items);
    ht_put_array(&t.table, t.entries.data(), c.items, sizeof(entry));
    FILE* stream = std::tmpfile();
    ASSERT_NE(nullptr, stream);
    ht_stats_line(&t.table, stream);
    EXPECT_EQ(c.want, read_back(stream));
    std::fclose(stream);
  }
}

TEST(HashTable, StringHashPair) {
  // "az": 'a' (97) shifted by 'z' (122): 122 & 15 = 10, 122 & 7 = 2; 'z' unshifted.
  struct Case {
    const char* key;
    size_t n;
    uint32_t primary, step;
  };
  // In "azq" with n = 2 the 'q' must not shift the 'z', though it follows in memory. In "az\0q"
  // the NUL ends the text before n does.
  const Case cases[] = {{"", 0, 0, 0},
                        {"a", 1, 97, 97},
                        {"az", 2, (97u << 10) + 122, (97u << 2) + 122},
                        {"azq", 2, (97u << 10) + 122, (97u << 2) + 122},
                        {"az\0q", 4, (97u << 10) + 122, (97u << 2) + 122}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(c.primary, string_hash_primary_n(c.key, c.n));
    EXPECT_EQ(c.step, string_hash_step_n(c.key, c.n));
    // The forms without a length read up to the NUL, so they agree only where n covers the whole
    // text.
    if (std::strlen(c.key) == c.n) {
      EXPECT_EQ(c.primary, string_hash_primary(c.key));
      EXPECT_EQ(c.step, string_hash_step(c.key));
    }
  }
}

TEST(HashTable, StringHashesFollowTheirSum) {
  // Keys of every length from 0 to 40 with bytes of the whole range, odd and
  // even lengths alike, against the sum written out byte by byte.
  uint32_t seed = 7;
  for (size_t length = 0; length <= 40; ++length) {
    for (int round = 0; round < 20; ++round) {
      std::string key;
      for (size_t i = 0; i < length; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Bytes run from 1 to 255. A zero would end the key early for the forms that stop at a
        // NUL.
        key += static_cast<char>(1 + (seed >> 16) % 255);
      }
      uint32_t primary = 0, step = 0;
      for (size_t i = 0; i < length; ++i) {
        // Plain char may be signed, and a byte from 128 up would then enter the sum as a negative
        // number.
        const uint32_t byte = static_cast<unsigned char>(key[i]);
        // The last byte has no successor; 0 leaves it unshifted.
        const uint32_t next = i + 1 < length ? static_cast<unsigned char>(key[i + 1]) : 0;
        primary += byte << (next & 15);
        step += byte << (next & 7);
      }
      SCOPED_TRACE(testing::Message() << "length " << length << " round " << round);
      EXPECT_EQ(primary, string_hash_primary(key.c_str()));
      EXPECT_EQ(step, string_hash_step(key.c_str()));
      EXPECT_EQ(primary, string_hash_primary_n(key.c_str(), length));
      EXPECT_EQ(step, string_hash_step_n(key.c_str(), length));
    }
  }
}

}  // namespace
}  // namespace core
