// The "Entering directory" and "Leaving directory" lines, and whether a
// Leaving line is owed at exit.
#include <cstdio>
#include <cstring>

#include "run/output.h"
#include "run/output_buffer.h"
#include "run/run_state.h"
#include "run/settings.h"

namespace run {

bool directory_announced = false;

namespace {

text_buffer directory_line;

}  // namespace

int announce_directory(bool entering) {
  const char* verb = entering ? "Entering" : "Leaving";
  const char* dir = announced_directory;
  // Presized for the fixed words of the longest form; appending grows it further when needed.
  buffer_reserve(&directory_line, std::strlen(self_name) + (dir != nullptr ? std::strlen(dir) : 0) + 64);
  size_t length = buffer_append(&directory_line, 0, "%s", settings.print_data_base ? "# " : "");
  length = nesting_level == 0 ? buffer_append(&directory_line, length, "%s: ", self_name)
                              : buffer_append(&directory_line, length, "%s[%u]: ", self_name, nesting_level);
  if (dir != nullptr)
    buffer_append(&directory_line, length, "%s directory '%s'\n", verb, dir);
  else
    buffer_append(&directory_line, length, "%s an unknown directory\n", verb);
  std::fputs(directory_line.data, stdout);
  std::fflush(stdout);
  return 1;
}

}  // namespace run
