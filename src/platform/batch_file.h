// Temporary batch files, through which the command interpreter runs the
// commands that need it.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

// Creates a new, empty file "<base>-<counter>.bat" (the counter in
// hexadecimal) exclusively in the system's temporary directory, or in the
// current directory when that cannot be used, and returns it open for
// writing in text mode (each "\n" written becomes CR LF); *path gets its full
// name.  Null when no file could be made, with the system's text for the
// last error in *error (empty when there was none).  Only a system with a
// command interpreter makes batch files; elsewhere this always fails.
FILE* new_temp_batch_file(const char* base, std::string* path, std::string* error);

}  // namespace platform
