// Job slots.  The job work fills in starting and reaping children; until then
// no job ever runs, so there is nothing to reap.
#include "exec/jobs.h"

namespace exec {

unsigned busy_slots = 0;

void reap_jobs(bool, bool) {}

}  // namespace exec
