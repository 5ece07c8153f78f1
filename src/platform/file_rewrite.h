// A file that several processes rewrite whole, one after another: an
// exclusive lock taken before it is read, and its replacement by a complete
// new version, so that a reader never sees half of one.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Waits until this process alone may rewrite `path` (creating it empty when
// absent); a handle for release_rewrite_lock, or -1 with errno set.
int acquire_rewrite_lock(const char* path);
// Gives the right back; the handle is closed.
void release_rewrite_lock(int handle);
// The whole content of `path`, whose rewrite lock `handle` holds, into *out
// (an absent file reads as empty); false with errno set.
bool read_locked_file(const char* path, int handle, std::string* out);
// Writes `data` to a new file beside `path` and moves it over `path` in one
// step; false with errno set (no temporary file is left behind).
bool replace_file(const char* path, std::string_view data);

}  // namespace platform
