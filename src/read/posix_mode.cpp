// .POSIX: a switch read by continuation joining and the shell set-up, plus
// the default values POSIX prescribes for a few variables.
#include "read/posix_mode.h"

#include <cstring>

#include "vars/variables.h"

namespace reader {

bool posix_mode = false;

void enter_posix_mode() {
  posix_mode = true;
  struct posix_default {
    const char* name;
    const char* value;
  };
  static constexpr posix_default defaults[] = {
      {".SHELLFLAGS", "-ec"}, {"ARFLAGS", "-rv"}, {"CC", "c99"},          {"CFLAGS", "-O"},
      {"FC", "fort77"},       {"FFLAGS", "-O 1"}, {"SCCSGETFLAGS", "-s"},
  };
  for (const posix_default& d : defaults)
    vars::define_var(d.name, std::strlen(d.name), d.value, vars::origin_default, false,
                     vars::current_scope->set, nullptr);
}

}  // namespace reader
