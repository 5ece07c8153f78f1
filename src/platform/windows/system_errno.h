// The errno value for a Windows system error code, so that callers above the
// platform layer test and report one set of numbers on every system.
// Windows layer only.
#pragma once

namespace platform {

// The nearest errno value for the system error code `error` (GetLastError):
// ENOENT for a missing file or directory and for a name that can name no
// file (malformed or too long), EACCES for a refused one, EEXIST, ENOMEM,
// ENOSPC and so on; EINVAL for a code with no nearer value.
int errno_for_system_error(unsigned long error);

// Sets errno from GetLastError() and returns the errno value set.
int set_errno_from_last_error();

}  // namespace platform
