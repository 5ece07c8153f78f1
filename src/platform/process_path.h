// The program's own search path: the form a PATH list takes for this system's
// program search, and setting the process's PATH variable.
#pragma once

namespace platform {

// Rewrites a PATH list in place into the system's own list form, with
// `separator` between components where the system needs it (identity on
// systems whose lists the makefile already writes in their own form).
void path_list_to_windows(char* list, char separator);
// Makes `value` the PATH of this process (copied); later program searches and
// started processes use it.
void set_process_path(const char* value);

}  // namespace platform
