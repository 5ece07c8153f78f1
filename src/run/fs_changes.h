// The run-wide count of things this process did that may have created or
// removed files.  Caches of the file system (directory listings) look at the
// disk again only when the count moved since they last looked.
#pragma once

#include <cstdint>

namespace run {

// Moves on every job reaped, `$(shell)` or `!=` child ended, `$(file ...)`
// write, -t touch, loaded-object call and remade makefile; starts at 1, so a
// cache that records 0 has never looked.
extern uint64_t fs_change_count;

// Records that the file system may have changed.
inline void note_fs_change() { ++fs_change_count; }

}  // namespace run
