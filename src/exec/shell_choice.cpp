// The shell choice.  The command-line work fills in the search; until then no
// shell is ever located.
#include "exec/shell_choice.h"

namespace exec {

bool unixy = false;
bool shell_not_found = true;

bool find_and_set_shell(const char*) { return false; }

}  // namespace exec
