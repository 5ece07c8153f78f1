// Conversion of system times to timestamps and their printing in local time.
#include "graph/timestamp.h"

#include <cstdio>
#include <ctime>

#include "run/messages.h"


namespace graph {

timestamp timestamp_from_seconds(const char* file_name, int64_t seconds, long) {
  // Only the low 32 bits count; the top three values have no room for the
  // offset of the reserved values, so they become the latest time we have.
  uint32_t low = static_cast<uint32_t>(seconds);
  if (low > ts_max - ts_min) {
    char text[timestamp_text_size];
    run::msg_error(nullptr, 0, "%s: Timestamp out of range; substituting %s",
                      file_name != nullptr ? file_name : "Current time", timestamp_format(text, ts_max));
    return ts_max;
  }
  return low + ts_min;
}

timestamp timestamp_now(int* resolution) {
  if (resolution != nullptr) *resolution = 1000000000;
  return timestamp_from_seconds(nullptr, static_cast<int64_t>(std::time(nullptr)), 0);
}

char* timestamp_format(char* buffer, timestamp ts) {
  uint32_t seconds = ts - ts_min;
  std::time_t when = static_cast<std::time_t>(seconds);
  const std::tm* local = std::localtime(&when);
  // The sub-second part is always 0 and a zero fraction is never shown, so
  // the text ends with the seconds.
  if (local == nullptr) {
    std::snprintf(buffer, timestamp_text_size, "%lu", static_cast<unsigned long>(seconds));
  } else {
    std::snprintf(buffer, timestamp_text_size, "%04d-%02d-%02d %02d:%02d:%02d", local->tm_year + 1900,
                  local->tm_mon + 1, local->tm_mday, local->tm_hour, local->tm_min, local->tm_sec);
  }
  return buffer;
}

}  // namespace graph
