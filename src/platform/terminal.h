// Terminal tests for the standard streams (MAKE_TERMOUT, MAKE_TERMERR).
#pragma once

namespace platform {

// True when `fd` is a terminal (console).
bool is_terminal(int fd);
// Device name of the terminal behind `fd`, or null; the text may be
// overwritten by the next call.
const char* terminal_name(int fd);

}  // namespace platform
