// The run-long arena: zero-filled, aligned, distinct records; big requests.
#include "core/arena.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace core {
namespace {

TEST(Arena, RecordsAreZeroedAlignedAndDistinct) {
  const size_t sizes[] = {1, 7, 16, 40, 136, 3000};
  char* previous = nullptr;
  for (size_t size : sizes) {
    SCOPED_TRACE(size);
    char* record = static_cast<char*>(arena_alloc(size));
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(record) % alignof(std::max_align_t));
    for (size_t i = 0; i < size; ++i) ASSERT_EQ(0, record[i]);
    std::memset(record, 0xff, size);
    EXPECT_NE(previous, record);
    previous = record;
  }
}

// A request larger than a quarter region gets a region of its own.
TEST(Arena, LargeRequestsAreServed) {
  const size_t size = size_t{3} << 20;
  char* record = static_cast<char*>(arena_alloc(size));
  EXPECT_EQ(0, record[0]);
  EXPECT_EQ(0, record[size - 1]);
  record[size - 1] = 1;
  char* small = static_cast<char*>(arena_alloc(8));
  EXPECT_EQ(0, small[0]);
}

// Records keep coming zeroed and distinct once the small first region is
// used up and the large regions take over.
TEST(Arena, RecordsBeyondTheFirstRegion) {
  const size_t size = 1000;
  char* previous = nullptr;
  for (int i = 0; i < 3000; ++i) {
    char* record = static_cast<char*>(arena_alloc(size));
    ASSERT_EQ(0, record[0]);
    ASSERT_EQ(0, record[size - 1]);
    std::memset(record, 0xff, size);
    ASSERT_NE(previous, record);
    previous = record;
  }
}

}  // namespace
}  // namespace core
