// Functions over the file system's names: wildcard (the existing names a
// pattern matches), abspath (by text alone) and realpath (existing files).
#pragma once

namespace vars {

// $(wildcard patterns): the existing names each pattern (or plain name)
// matches, in the order the name-list parser gives them.
char* func_wildcard(char* output, char** args, const char* name);
// $(abspath names): each name made absolute against the working directory,
// with . and .. resolved and no look at the file system.
char* func_abspath(char* output, char** args, const char* name);
// $(realpath names): the canonical names of the names that exist.
char* func_realpath(char* output, char** args, const char* name);

}  // namespace vars
