// The jobserver.  The jobserver work fills in the semaphore; until then no
// process joins or creates one, so nothing is held at exit.
#include "exec/jobserver.h"

namespace exec {

void jobserver_cleanup(int) {}

}  // namespace exec
