// Timestamps: the reserved values, conversion from system times, comparison
// and printing.
#include <ctime>
#include <string>

#include "graph_fixture.h"
#include "graph/timestamp.h"

namespace graph {
namespace {

using TimestampTest = GraphTest;

// Checks how seconds and nanoseconds are packed into one unsigned 64-bit number, and how such
// numbers are compared, cut to whole seconds and printed. Expected values are built from ts_min
// and the epoch offset below rather than written out. The smallest numbers are reserved for states
// that are not times, so arithmetic on a real time has to start from ts_min.
constexpr timestamp second = ts_units_per_second;
// The timestamp of second 0 of the epoch.
constexpr timestamp epoch = ts_min + static_cast<timestamp>(-ts_earliest_second) * second;

TEST_F(TimestampTest, ReservedValuesSitBelowEveryRealTime) {
  EXPECT_EQ(0u, ts_unknown);
  EXPECT_EQ(1u, ts_absent);
  EXPECT_EQ(2u, ts_very_old);
  EXPECT_EQ(3u, ts_min);
  EXPECT_EQ(ts_min, timestamp_from_seconds("f", ts_earliest_second, 0));
  EXPECT_EQ(UINT64_MAX, ts_max);
}

TEST_F(TimestampTest, FromSecondsKeepsNanoseconds) {
  struct Case {
    int64_t seconds;
    long nanoseconds;
    timestamp want;
  };
  const Case cases[] = {
      {0, 0, epoch},
      {0, 1, epoch + 1},
      {1700000000, 999999999, epoch + 1700000000 * second + 999999999},
      {-1, 500, epoch - second + 500},                               // before the epoch
      {int64_t{1} << 32, 0, epoch + (timestamp{1} << 32) * second},  // past 2106
      {5, -7, epoch + 5 * second},                                   // a fraction out of range counts as 0
  };
  // The fraction counts forward from its second, even before the epoch: -1 with 500 gives epoch -
  // second + 500, which still reads back as second -1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    timestamp ts = timestamp_from_seconds("f", c.seconds, c.nanoseconds);
    EXPECT_EQ(c.want, ts);
    EXPECT_EQ(c.seconds, timestamp_seconds(ts));
  }
}

TEST_F(TimestampTest, OutOfRangeIsReplacedByTheNearestEnd) {
  // The last second fits only in part. With ts_min 3 and a billion units per second, the range
  // ends 709551612 units into it, so a fraction of 999999999 overflows while 0 fits.
  const int64_t last = ts_earliest_second + static_cast<int64_t>((ts_max - ts_min) / second);
  timestamp got[4];
  std::string err;
  {
    output_test::capture_streams streams;
    got[0] = timestamp_from_seconds("big.o", last, 999999999);
    // Without a file name the message speaks of "Current time" instead.
    got[1] = timestamp_from_seconds(nullptr, INT64_MAX, 0);
    got[2] = timestamp_from_seconds("old.o", ts_earliest_second - 1, 0);
    got[3] = timestamp_from_seconds("fits.o", last, 0);
    // The capture lives only in this block, so its text is copied out before the block ends.
    err = streams.err();
  }
  EXPECT_EQ(ts_max, got[0]);
  EXPECT_EQ(ts_max, got[1]);
  EXPECT_EQ(ts_min, got[2]);
  EXPECT_LT(got[3], ts_max);
  char latest[timestamp_text_size];
  char earliest[timestamp_text_size];
  timestamp_format(latest, ts_max);
  timestamp_format(earliest, ts_min);
  EXPECT_EQ(std::string("qormake: big.o: Timestamp out of range; substituting ") + latest +
                "\nqormake: Current time: Timestamp out of range; substituting " + latest +
                "\nqormake: old.o: Timestamp out of range; substituting " + earliest + "\n",
            err);
}

TEST_F(TimestampTest, NewerComparesWholeSecondsWhenOneSideHasNoFraction) {
  const timestamp s = epoch + 1700000000 * second;
  struct Case {
    timestamp a, b;
    bool want;
  };
  const Case cases[] = {
      {s + 5, s + 4, true},  // nanoseconds on both sides count
      {s + 4, s + 5, false},        {s + 4, s + 4, false},
      {s + 500000000, s, false},  // a member's date: the same second is not newer
      {s, s + 500000000, false},    {s + second, s + 500000000, true},  // a later second is
      {s + 1, ts_absent, true},     {ts_min, ts_very_old, true},
      {ts_very_old, ts_min, false}, {ts_max, s + 3, true},
  };
  // If either side has a zero fraction, only the seconds are compared: s + 500000000 against s is
  // not newer, but s + second against s + 500000000 is.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " > " << c.b);
    EXPECT_EQ(c.want, timestamp_newer(c.a, c.b));
  }
}

TEST_F(TimestampTest, WholeSecondDropsTheFractionOfRealTimesOnly) {
  const timestamp s = epoch + 1700000000 * second;
  struct Case {
    timestamp ts, want;
  };
  const Case cases[] = {{s + 999999999, s},
                        {s, s},
                        {ts_absent, ts_absent},
                        {ts_very_old, ts_very_old},
                        {ts_max, ts_max}};
  // ts_max is an end marker and must come back unchanged; cutting it as a real time would lose
  // 709551612 units.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ts);
    EXPECT_EQ(c.want, timestamp_whole_second(c.ts));
  }
}

TEST_F(TimestampTest, NowIsTheClockInWholeSeconds) {
  int64_t before = static_cast<int64_t>(std::time(nullptr));
  int resolution = 0;
  timestamp now = timestamp_now(&resolution);
  int64_t after = static_cast<int64_t>(std::time(nullptr));
  // The clock may tick during the test, so the result is held between two readings instead of
  // compared with one.
  EXPECT_LE(before, timestamp_seconds(now));
  EXPECT_GE(after, timestamp_seconds(now));
  // The remainder is taken from ts_min, because ts_min itself is not a multiple of a second.
  EXPECT_EQ(0u, (now - ts_min) % second);
  EXPECT_EQ(1000000000, resolution);
}

TEST_F(TimestampTest, FormatIsLocalTimeWithoutFraction) {
  struct Case {
    timestamp ts;
    const char* want;
  };
  const Case cases[] = {
      {epoch, "1970-01-01 00:00:00"},
      {epoch + (86400 + 3661) * second + 999999999, "1970-01-02 01:01:01"},
      {epoch + 1700000000 * second + 1, "2023-11-14 22:13:20"},
  };
  // The expected texts are UTC, so they hold only where local time is UTC. The second case is one
  // day plus 3661 seconds, giving 01:01:01; its 999999999 nanoseconds are dropped, not rounded up
  // to :02.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    char text[timestamp_text_size];
    EXPECT_STREQ(c.want, timestamp_format(text, c.ts));
  }
}

}  // namespace
}  // namespace graph
