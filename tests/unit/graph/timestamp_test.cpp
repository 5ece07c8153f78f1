// Timestamps: the reserved values, conversion from seconds and printing.
#include <ctime>

#include "graph_fixture.h"
#include "graph/timestamp.h"

namespace graph {
namespace {

using TimestampTest = GraphTest;

TEST_F(TimestampTest, ReservedValuesSitBelowTheFirstSecond) {
  EXPECT_EQ(0u, ts_unknown);
  EXPECT_EQ(1u, ts_absent);
  EXPECT_EQ(2u, ts_very_old);
  EXPECT_EQ(3u, ts_min);
  EXPECT_EQ(4294967295u, ts_max);
}

TEST_F(TimestampTest, FromSecondsAddsThree) {
  struct Case {
    int64_t seconds;
    timestamp want;
  };
  const Case cases[] = {
      {0, 3},
      {1700000000, 1700000003},
      {4294967292, 4294967295u},
      {(int64_t{1} << 32) + 5, 8},  // only the low 32 bits count
  };
  output_test::capture_streams streams;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(c.want, timestamp_from_seconds("f", c.seconds, 999));
  }
  EXPECT_EQ("", streams.err());
}

TEST_F(TimestampTest, OutOfRangeIsReplacedByTheLatestTime) {
  output_test::capture_streams streams;
  EXPECT_EQ(ts_max, timestamp_from_seconds("big.o", 4294967293, 0));
  EXPECT_EQ(ts_max, timestamp_from_seconds(nullptr, -1, 0));
  EXPECT_EQ(
      "qormake: big.o: Timestamp out of range; substituting 2106-02-07 06:28:12\n"
      "qormake: Current time: Timestamp out of range; substituting 2106-02-07 06:28:12\n",
      streams.err());
}

TEST_F(TimestampTest, NowIsTheClockInWholeSeconds) {
  timestamp before = static_cast<timestamp>(std::time(nullptr)) + 3;
  int resolution = 0;
  timestamp now = timestamp_now(&resolution);
  timestamp after = static_cast<timestamp>(std::time(nullptr)) + 3;
  EXPECT_LE(before, now);
  EXPECT_GE(after, now);
  EXPECT_EQ(1000000000, resolution);
}

TEST_F(TimestampTest, FormatIsLocalTimeWithoutFraction) {
  struct Case {
    timestamp ts;
    const char* want;
  };
  const Case cases[] = {
      {ts_min, "1970-01-01 00:00:00"},
      {3 + 86400 + 3661, "1970-01-02 01:01:01"},
      {1700000003, "2023-11-14 22:13:20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    char text[timestamp_text_size];
    EXPECT_STREQ(c.want, timestamp_format(text, c.ts));
  }
}

}  // namespace
}  // namespace graph
