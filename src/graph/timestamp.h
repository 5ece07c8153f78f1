// Modification times at the resolution the system gives (nanoseconds), with
// three reserved values below every real time, and their conversion,
// comparison and printing.
#pragma once

#include <cstdint>

namespace graph {

// Nanoseconds since ts_earliest_second, plus ts_min.  64 bits reach from
// 1901 to 2486; the reserved values sort below every real time.
using timestamp = uint64_t;
enum : timestamp {
  ts_unknown = 0,   // not looked up yet
  ts_absent = 1,    // the file does not exist
  ts_very_old = 2,  // older than any real file (-o files)
  ts_min = 3,       // the earliest real time: ts_earliest_second, 0 ns
  ts_max = UINT64_MAX,
};
// The second (since the epoch) of ts_min: the earliest a signed 32-bit count
// of seconds holds, so every archive member date fits.
constexpr int64_t ts_earliest_second = -(int64_t{1} << 31);
constexpr timestamp ts_units_per_second = 1000000000;

// Room timestamp_format needs, terminator included.
enum : unsigned { timestamp_text_size = 36 };

// The timestamp of `seconds` since the epoch plus `nanoseconds` (0 to
// 999999999).  Out of range gives ts_max (ts_min for a time before it) and an
// error naming `file_name` ("Current time" when null).
timestamp timestamp_from_seconds(const char* file_name, int64_t seconds, long nanoseconds);
// The whole seconds since the epoch of a real time (ts_min and later).
int64_t timestamp_seconds(timestamp ts);
// A real time cut to its whole second (the time as a file with one-second
// resolution records it); reserved values and ts_max are kept.
timestamp timestamp_whole_second(timestamp ts);
// Whether `a` is later than `b`.  Both real and one of them without a
// sub-second part (an archive member's date, a file system that stores whole
// seconds): only their seconds are compared, since the other side's fraction
// says nothing about the order within that second.
bool timestamp_newer(timestamp a, timestamp b);
// The current time in whole seconds; *resolution (when not null) receives
// 1000000000, the clock's resolution in timestamp units.
timestamp timestamp_now(int* resolution);
// Writes the local time of `ts` in whole seconds ("2024-01-31 12:00:00")
// into `buffer` of at least timestamp_text_size bytes; returns `buffer`.
char* timestamp_format(char* buffer, timestamp ts);

}  // namespace graph
