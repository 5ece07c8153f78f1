// Debug traces: on standard output, indented by the depth of the walk, and
// flushed at once so that they interleave correctly with job output.
#include <cstdarg>
#include <cstdio>

#include "run/messages.h"
#include "run/settings.h"

namespace run {

void debug_trace(unsigned bit, unsigned depth, const char* format, ...) {
  if ((settings.debug_mask & bit) == 0) return;
  std::printf("%*s", static_cast<int>(depth), "");
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
  std::fflush(stdout);
}

}  // namespace run
