// The stamp of a file: what its status says of its content, taken before a
// command runs and compared after it, where even a signal handler compares.
#pragma once

#include <cstdint>

namespace platform {

struct file_stamp {
  bool regular = false;  // false: missing, or not a regular file
  int64_t seconds = 0;   // modification time, when regular
  long nanoseconds = 0;
};

// The stamp of `path` now (symbolic links followed).  Async-signal-safe: one
// status call, no heap.
file_stamp read_file_stamp(const char* path);

// Whether a file stamped `before` and now stamped `now` was changed.
inline bool stamp_changed(const file_stamp& before, const file_stamp& now) {
  return before.regular != now.regular || before.seconds != now.seconds ||
         before.nanoseconds != now.nanoseconds;
}

}  // namespace platform
