// Finding the file a command names, and what the file says about how it is
// run (an interpreter line, a batch file).  Windows layer only.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Looks `program` up with the extensions ".exe", ".cmd", ".bat", none and
// ".com" in turn, each first along `child_path` (a ';' list, or null for
// none) and then along the system's default search.  The first hit that opens
// for reading is the program: its path goes to *found and its open handle is
// returned (the caller closes it); null when nothing was found.
void* search_executable(const char* program, const char* child_path, std::string* found);
// When the first `count` bytes of a file begin with "#!", sets *interpreter
// to the interpreter the first line names (the text after its last slash, or
// after "#!" when it has none, arguments included) and returns true.
bool script_interpreter(const char* bytes, size_t count, std::string* interpreter);
// True when `path` names a batch file (".bat" or ".cmd", any case) and holds
// a space or tab: the command interpreter must be handed such a path quoted.
bool is_batch_path_with_blanks(const std::string& path);

}  // namespace platform
