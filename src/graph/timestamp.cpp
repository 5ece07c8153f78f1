// Conversion of system times to timestamps, their comparison and their
// printing in local time.
#include "graph/timestamp.h"

#include <cinttypes>
#include <cstdio>
#include <ctime>

#include "run/messages.h"

namespace graph {

namespace {

// The span of real times: whole seconds after ts_earliest_second, and the
// nanoseconds the last of those seconds still has room for.
constexpr timestamp span_seconds = (ts_max - ts_min) / ts_units_per_second;
constexpr timestamp span_last_nanoseconds = (ts_max - ts_min) % ts_units_per_second;

timestamp out_of_range(const char* file_name, timestamp substitute) {
  char text[timestamp_text_size];
  run::msg_error(nullptr, "%s: Timestamp out of range; substituting %s",
                 file_name != nullptr ? file_name : "Current time", timestamp_format(text, substitute));
  return substitute;
}

bool whole_second(timestamp ts) { return (ts - ts_min) % ts_units_per_second == 0; }

}  // namespace

timestamp timestamp_from_seconds(const char* file_name, int64_t seconds, long nanoseconds) {
  if (seconds < ts_earliest_second) return out_of_range(file_name, ts_min);
  if (nanoseconds < 0 || nanoseconds >= static_cast<long>(ts_units_per_second)) nanoseconds = 0;
  // In unsigned arithmetic: the distance from a negative start may not fit
  // a signed count.
  timestamp offset = static_cast<timestamp>(seconds) - static_cast<timestamp>(ts_earliest_second);
  timestamp fraction = static_cast<timestamp>(nanoseconds);
  if (offset > span_seconds || (offset == span_seconds && fraction > span_last_nanoseconds)) {
    return out_of_range(file_name, ts_max);
  }
  return ts_min + offset * ts_units_per_second + fraction;
}

int64_t timestamp_seconds(timestamp ts) {
  return static_cast<int64_t>((ts - ts_min) / ts_units_per_second) + ts_earliest_second;
}

timestamp timestamp_whole_second(timestamp ts) {
  if (ts < ts_min || ts == ts_max) return ts;
  return ts - (ts - ts_min) % ts_units_per_second;
}

bool timestamp_newer(timestamp a, timestamp b) {
  // Later at full resolution is needed in every case, so the common answer
  // costs one comparison.
  if (a <= b) return false;
  if (b < ts_min || (!whole_second(a) && !whole_second(b))) return true;
  return (a - ts_min) / ts_units_per_second > (b - ts_min) / ts_units_per_second;
}

timestamp timestamp_now(int* resolution) {
  if (resolution != nullptr) *resolution = static_cast<int>(ts_units_per_second);
  return timestamp_from_seconds(nullptr, static_cast<int64_t>(std::time(nullptr)), 0);
}

char* timestamp_format(char* buffer, timestamp ts) {
  int64_t seconds = timestamp_seconds(ts);
  std::time_t when = static_cast<std::time_t>(seconds);
  const std::tm* local = std::localtime(&when);
  // What users read stays in whole seconds: the sub-second part is dropped.
  if (local == nullptr) {
    std::snprintf(buffer, timestamp_text_size, "%" PRId64, seconds);
  } else {
    std::snprintf(buffer, timestamp_text_size, "%04d-%02d-%02d %02d:%02d:%02d", local->tm_year + 1900,
                  local->tm_mon + 1, local->tm_mday, local->tm_hour, local->tm_min, local->tm_sec);
  }
  return buffer;
}

}  // namespace graph
