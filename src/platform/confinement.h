// Confinement of a process that must have no effect outside one directory:
// the fuzz targets run untrusted makefile text that may ask for a shell
// command, a written file or an include of any path.  While confinement is
// on, no process starts and files and directories are reached only under the
// confinement directory; everything else fails as if permission were denied,
// so the callers report their usual clean failure.  Off unless a harness
// turns it on; the ordinary program never does.
#pragma once

namespace platform {

// Confines the process to `directory` (copied); null lifts the confinement.
// False when this system's layer cannot confine (then nothing changes).
bool confine_to_directory(const char* directory);
// True unless confinement is on; then false with errno EACCES.
bool may_start_process();
// True unless confinement is on; then false with errno EACCES.  Loading a
// shared object runs its code, as starting a process would.
bool may_load_library();
// True unless confinement is on; then false with errno EACCES.  The user
// database lives outside any confinement directory and its lookups may load
// libraries (name-service modules).
bool may_use_user_database();
// True when confinement is off or `path` (absolute or relative to the working
// directory, "." and ".." resolved by their text) lies inside the confinement
// directory; else false with errno EACCES.
bool may_reach_path(const char* path);

}  // namespace platform

namespace platform {

// A run that a harness ends by jumping back to its loop skips the closing of
// the files it was reading; the harness calls mark_open_descriptors before
// each run and close_descriptors_since_mark after it, which closes every
// descriptor opened in between and still open.
void mark_open_descriptors();
void close_descriptors_since_mark();

// Whether this system's layer checks confinement in its calls.
bool confinement_supported();

}  // namespace platform
