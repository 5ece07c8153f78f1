// Modification times: whole seconds since the epoch plus 3, with three
// reserved values below that, and their conversion and printing.
#pragma once

#include <cstdint>

namespace graph {

using timestamp = uint32_t;
enum : timestamp {
  ts_unknown = 0,   // not looked up yet
  ts_absent = 1,    // the file does not exist
  ts_very_old = 2,  // older than any real file (-o files)
  ts_min = 3,       // second 0 of the epoch
  ts_max = 0xffffffffu,
};

// Room timestamp_format needs, terminator included.
enum : unsigned { timestamp_text_size = 36 };

// The timestamp of `seconds` (low 32 bits used); out of range gives ts_max and
// an error naming `file_name` ("Current time" when null).  Nanoseconds are ignored.
timestamp timestamp_from_seconds(const char* file_name, int64_t seconds, long nanoseconds);
// The current time; *resolution (when not null) receives 1000000000 ns.
timestamp timestamp_now(int* resolution);
// Writes the local time of `ts` ("2024-01-31 12:00:00") into `buffer` of at
// least timestamp_text_size bytes; returns `buffer`.
char* timestamp_format(char* buffer, timestamp ts);

}  // namespace graph
