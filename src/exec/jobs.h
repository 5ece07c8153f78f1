// Job slots and the children of running jobs.
#pragma once

namespace exec {

extern unsigned busy_slots;  // jobs whose current command is running

// Collects finished children, waiting for one when `block`; `because_of_error`
// marks a wait caused by a failure.
void reap_jobs(bool block, bool because_of_error);

}  // namespace exec
