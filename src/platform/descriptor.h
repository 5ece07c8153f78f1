// Properties of open descriptors and streams: identity, inheritance by
// child processes, text translation.
#pragma once

#include <cstdio>

namespace platform {

// True when both descriptors are open on the same file or device.
bool same_file(int first_fd, int second_fd);
// Keeps `fd` from being inherited by child processes.
void make_not_inheritable(int fd);
// How many more descriptors this process may open under its limit, counted
// no further than `enough` (also the answer when there is no limit).
unsigned descriptor_room(unsigned enough);
// Switches `stream` to untranslated bytes; returns the mode to restore.
int set_binary_mode(FILE* stream);
// Restores a mode returned by set_binary_mode.
void restore_mode(FILE* stream, int mode);

}  // namespace platform
