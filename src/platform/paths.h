// How this system writes file names: separators, drive prefixes, absolute
// paths, and whether a path names anything.
#pragma once

#include <string>

namespace platform {

// True for a character that separates directories ('/' here; '\' too on Windows).
bool is_dir_separator(char c);
// The last directory separator in `path`, or null when it has none.
const char* last_dir_separator(const char* path);
// The character between the directories of a list such as PATH or VPATH (':' here,
// ';' on Windows).
char path_list_separator();
// The built-in value of .LIBPATTERNS: how library files are named here.
const char* default_lib_patterns();
// The directory used for temporary files when no variable names one.
const char* default_temp_directory();
// `path` made absolute against the working directory, '\' written as '/';
// symbolic links are not resolved.  Empty when that fails.
std::string absolute_path(const char* path);
// True when a program name given as argv[0] refers to a file by path rather
// than by a name searched along PATH.
bool program_name_has_path(const char* program);
// True when a program named from a network root ("//server/share/tool")
// reaches the process start only with '\' between its parts (Windows);
// false where '/' is the system's own separator.
bool network_program_needs_backslashes();
// True when something exists under `path`.
bool path_exists(const char* path);
// True when `path` names a regular file (symbolic links followed).
bool is_regular_file(const char* path);

}  // namespace platform
