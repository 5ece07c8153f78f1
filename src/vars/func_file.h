// The file function: writing text to a file (>, >>) and reading one (<).
#pragma once

namespace vars {

// $(file >name[,text]), $(file >>name[,text]): writes text and a newline
// (truncating or appending); $(file <name): the file's contents without
// their final newline.  Failures are fatal at the reading location.
char* func_file(char* output, char** args, const char* name);

}  // namespace vars
