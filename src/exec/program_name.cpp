// A network name in argument 0 is rewritten only where the system needs
// it, so that on a system where '/' is the separator "//tool" stays as
// written.
#include "exec/program_name_internal.h"

#include "platform/paths.h"

namespace exec {

void backslash_network_name(char* program) {
  if (program[0] != '/' || program[1] != '/') return;
  for (char* c = program; *c != '\0'; ++c) {
    if (*c == '/') *c = '\\';
  }
}

void prepare_program_name(char* program) {
  if (platform::network_program_needs_backslashes()) backslash_network_name(program);
}

}  // namespace exec
